#!/usr/bin/env python3
"""The judge of statement runs (check_statements.py) on a printout it must
pass and on copies of it spoilt as a record older than its entry, or another
record, would spoil it: each spoilt copy must be judged faulty.

  statement_judge_cases.py LOG PRINTOUT WORKDIR

LOG and PRINTOUT are of a statement run made after the writer stopped, so
every charge it left is listed. Prints one "case:" line a case; exit status
1 when a case went wrong."""
import contextlib
import io
import os
import sys

import check_statements as judge_module

RIGHT = judge_module.RIGHT_COLUMN


def judged(log, lines, workdir, name):
    path = os.path.join(workdir, name + ".prn")
    with open(path, "wb") as out:
        out.write("\r\n".join(lines).encode("latin-1"))
    figures, faults = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(figures), contextlib.redirect_stderr(faults):
        status = judge_module.judge(log, path)
    return status, figures.getvalue().strip(), faults.getvalue().strip()


def our_halves(lines, charges):
    """(line index, column, number) of every charge of the log printed."""
    found = []
    for i, line in enumerate(lines):
        for column in (0, RIGHT):
            ticket = line[column + 6 : column + 14].strip()
            if ticket.isdigit() and int(ticket) in charges and line[column + 2] == "/":
                found.append((i, column, int(ticket)))
    return found


def put(lines, i, column, text):
    line = lines[i].ljust(column + 36)
    lines[i] = line[:column] + text + line[column + 36 :]


def main():
    log, printout, workdir = sys.argv[1:4]
    charges, renewed, pool, before, _ = judge_module.read_log(log)
    lines = open(printout, "rb").read().decode("latin-1").split("\r\n")
    halves = our_halves(lines, charges)
    untouched = [h for h in halves if h[2] in pool and h[2] not in renewed]
    by_owner = {}
    for h in untouched:
        by_owner.setdefault(charges[h[2]][0], []).append(h)
    pair = next((hs[:2] for hs in by_owner.values() if len(hs) >= 2), None)
    failed = 0

    status, figures, faults = judged(log, lines, workdir, "as_printed")
    sound = status == 0 and " faults=0" in " " + figures
    print(f"case: as printed: {figures}")
    if not sound:
        print(f"  judged faulty: {faults}")
        failed += 1
    if not halves or pair is None:
        print("case: no two charges of one customer never renewed to spoil")
        return 1

    def text(h):
        return lines[h[0]][h[1] : h[1] + 36]

    def swapped(ls):
        (i, a, _), (j, b, _) = pair
        first, second = text(pair[0]), text(pair[1])
        put(ls, i, a, second)
        put(ls, j, b, first)

    def amount_changed(ls):
        i, c, _ = pair[0]
        put(ls, i, c, text(pair[0])[:28] + "99999.99")

    def left_out(ls):
        i, c, _ = pair[0]
        put(ls, i, c, " " * 36)

    def number_blank(ls):
        i, c, _ = pair[0]
        put(ls, i, c, text(pair[0])[:6] + " " * 8 + text(pair[0])[14:])

    def under_another(ls):
        # The account line of the statement that lists the charge names
        # another customer of the log.
        i = pair[0][0]
        while not ls[i].startswith("TO: "):
            i -= 1
        owner = charges[pair[0][2]][0]
        other = next(c[0] for c in charges.values() if c[0] != owner)
        ls[i + 1] = ls[i + 1][:45] + (other + "-B1").ljust(14) + ls[i + 1][59:]

    cases = [
        ("two charges listed in each other's place (a record older than its entry)", swapped),
        ("a charge with another amount (a record of another charge)", amount_changed),
        ("a charge never renewed left out", left_out),
        ("an entry without its number (a blank record)", number_blank),
        ("a charge under another customer", under_another),
    ]
    for name, spoil in cases:
        spoilt = list(lines)
        spoil(spoilt)
        status, figures, faults = judged(log, spoilt, workdir, "spoilt")
        caught = status == 1 and " faults=0" not in " " + figures
        print(f"case: {name}: {'caught' if caught else 'NOT CAUGHT'}: {figures}")
        if not caught:
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
