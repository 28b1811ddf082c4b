"""A copy of a backup archive (an uncompressed tar) spoilt in one way, for
tests/e2e/backup_restore.sh: python3 backup_tamper.py IN.tar OUT.tar HOW."""
import hashlib
import io
import sys
import tarfile


def regular(name, data):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mode = 0o664
    return info, io.BytesIO(data)


def manifest_with(manifest, name, data):
    """The manifest text with a line for one more file."""
    line = "file %s %d %s\n" % (name, len(data), hashlib.sha256(data).hexdigest())
    return manifest + line.encode()


def main():
    source, target, how = sys.argv[1:4]
    with tarfile.open(source) as tar:
        members = [(m, tar.extractfile(m).read()) for m in tar.getmembers()]
    manifest = next(data for m, data in members if m.name == "MANIFEST")
    files = [(m.name, data) for m, data in members if m.name != "MANIFEST"]
    extra = []  # (TarInfo, data or None) after the files
    if how == "change-byte":
        files = [(n, d[:100] + bytes([d[100] ^ 1]) + d[101:] if n == "C/KWC1.DAT" else d)
                 for n, d in files]
    elif how == "cut-file":
        files = [(n, d[:-1] if n == "C/KWR1.IDX" else d) for n, d in files]
    elif how == "extra-file":
        files.append(("C/EXTRA.DAT", b"x" * 10))
    elif how == "absolute-path":
        data = b"escaped\n"
        manifest = manifest_with(manifest, "C/ESCAPE", data)
        files.append(("/tmp/kw-backup-escape", data))
    elif how == "dot-dot":
        data = b"escaped\n"
        files.append(("C/../../escape", data))
    elif how in ("symlink", "hardlink"):
        files = [(n, d) for n, d in files if n != "C/KWC1.DAT"]
        info = tarfile.TarInfo("C/KWC1.DAT")
        info.type = tarfile.SYMTYPE if how == "symlink" else tarfile.LNKTYPE
        info.linkname = "/etc/passwd" if how == "symlink" else "C/KWR1.DAT"
        extra.append((info, None))
    elif how == "no-drive":
        files.append(("KWC1.DAT", b"x"))
    elif how == "folder-member":
        info = tarfile.TarInfo("C/SUB")
        info.type = tarfile.DIRTYPE
        info.mode = 0o775
        extra.append((info, None))
    elif how == "no-manifest":
        manifest = None
    elif how == "manifest-lists-more":
        manifest = manifest_with(manifest, "C/GONE.DAT", b"gone")
    else:
        sys.exit("unknown way: " + how)
    with tarfile.open(target, "w", format=tarfile.PAX_FORMAT) as out:
        if manifest is not None:
            out.addfile(*regular("MANIFEST", manifest))
        for name, data in files:
            out.addfile(*regular(name, data))
        for info, data in extra:
            out.addfile(info, data)


main()
