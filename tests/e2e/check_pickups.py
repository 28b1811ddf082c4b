#!/usr/bin/env python3
"""The pick-ups of a customer report against the log of the workstation that
filed and renewed them while the report ran (kwsoak tickets).

Each pick-up line is listed under the customer whose tickets the report
walked; its ticket number comes from the ticket record the entry led to. A
record older than its entry shows as another customer's ticket (the one the
record held before it was renewed) or as a blank number. Checked: every
listed ticket of the log is listed under its own customer and once; no
pick-up line lacks its number; every ticket of the log never renewed is
listed. Prints the figures; exit status 1 when a fault was found."""
import sys


def read_log(path):
    owner, renewed, pool, renewals = {}, set(), [], 0
    for line in open(path):
        words = line.split()
        if not words:
            continue
        if words[0] == "+" and len(words) == 4:
            owner[int(words[1])] = words[3]
            pool.append(int(words[1]))
        elif words[0] == "r" and len(words) == 5:
            owner[int(words[1])] = words[3]
            renewed.add(int(words[4]))
            renewals += 1
    return owner, renewed, pool, renewals


def listed_pickups(path):
    """(customer code, ticket number text) of every pick-up line, in order."""
    code, inside, found = None, False, []
    for raw in open(path, "rb").read().decode("latin-1").replace("\r", "").split("\n"):
        line = raw.lstrip("\f")
        if line[100:106] == "Refer:":
            code, inside = line[0:10].strip(), False
        elif "TICKET" in line and "PICK-UP" in line:
            inside = True
        elif "** TOTAL PICK-UPS **" in line:
            inside = False
        elif inside and line.startswith(" " * 12) and line[18:20] == "  " and len(line.rstrip()) > 40:
            # A ticket line (a page's heading lines begin at the margin).
            found.append((code, line[12:18].strip()))
    return found


def main():
    owner, renewed, pool, renewals = read_log(sys.argv[1])
    listed = listed_pickups(sys.argv[2])
    faults, seen, ours = [], set(), 0
    for code, number in listed:
        if not number.isdigit():
            faults.append(f"a pick-up under {code} without a ticket number: '{number}'")
            continue
        n = int(number)
        if n < 100001:
            continue  # the installation's own tickets
        ours += 1
        if n not in owner:
            faults.append(f"ticket {n} under {code} was never filed")
        elif owner[n] != code:
            faults.append(f"ticket {n} of {owner[n]} listed under {code}")
        if n in seen:
            faults.append(f"ticket {n} listed twice")
        seen.add(n)
    missing = [n for n in pool if n not in renewed and n not in seen]
    for n in missing:
        faults.append(f"ticket {n} of {owner[n]}, never renewed, is not listed")
    print(f"pickups={len(listed)} ours={ours} renewals={renewals} faults={len(faults)}")
    for f in faults[:5]:
        print("  " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
