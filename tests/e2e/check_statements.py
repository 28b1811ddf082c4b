#!/usr/bin/env python3
"""The statements of a statement run against the log of the workstation that
added and changed A/R charges while the run printed (kwsoak items).

  check_statements.py LOG PRINTOUT   the judge; prints its figures, exit
                                     status 1 when a fault was found
  check_statements.py --codes PRINTOUT  the account codes of one word that
                                     have a statement in PRINTOUT, one a line

Each statement names its customer on the account line under "TO: "; its
entries (two to a line) are listed in the order of their item-index entries
(code, kind, number) and read from the record each entry led to. A renewal
writes the next number, of the same customer, into the record of the charge
it replaces, so a record older than its entry shows the number it held
before: a number out of order among the customer's charges, or one listed
twice. Checked for every charge of the log that is listed: under its own
customer, once, in the order of entries its record held, and with the date,
pieces and amount the log gave its number (a record of another charge, or a
mix of two, shows other fields); no entry without its number; every charge
filed before the run and never renewed listed."""
import sys
from decimal import Decimal

from renewed_entries import ListedRecords

FIRST_NUMBER = 900001
RIGHT_COLUMN = 39  # where the second entry of a line begins


def read_log(path):
    """Every charge by number: (code, MMDDYY, pieces, amount); the numbers
    renewed and what each renewal replaced; those filed before 'ready'."""
    charges, renewed, pool, before = {}, set(), [], {}
    counts = {"renewals": 0, "adds": 0}
    for line in open(path):
        words = line.split()
        if len(words) >= 7 and words[0] in "+ar":
            n = int(words[1])
            charges[n] = (words[3], words[4], int(words[5]), Decimal(words[6]))
            if words[0] == "+":
                pool.append(n)
            elif words[0] == "a":
                counts["adds"] += 1
            elif len(words) == 8:
                renewed.add(int(words[7]))
                before[n] = int(words[7])
                counts["renewals"] += 1
    return charges, renewed, pool, before, counts


def printout_lines(path):
    text = open(path, "rb").read().decode("latin-1").replace("\r", "")
    return [line.lstrip("\f") for line in text.split("\n")]


def account_code(line):
    """The customer's code in the account line (CODE-B and the branch)."""
    return line[45:59].strip().rsplit("-B", 1)[0].rstrip()


def listed_entries(path):
    """(account code, entry text) of every entry printed, in order, and the
    number of statements."""
    lines = printout_lines(path)
    code, inside, found, statements = None, False, [], 0
    for i, line in enumerate(lines):
        if line.startswith("TO: ") and i + 1 < len(lines):
            now = account_code(lines[i + 1])
            if now != code:
                statements += 1
            code, inside = now, False
        elif line.startswith("Date  Item Description"):
            inside = True
        elif inside and (line.startswith("\x1b") or "Your account" in line):
            inside = False
        elif inside and line.strip():
            for half in (line[:RIGHT_COLUMN], line[RIGHT_COLUMN:]):
                if half.strip():
                    found.append((code, half))
    return found, statements


def statement_codes(path):
    lines = printout_lines(path)
    return {
        account_code(lines[i + 1])
        for i, line in enumerate(lines)
        if line.startswith("TO: ") and i + 1 < len(lines)
    }


def judge(log_path, printout_path):
    charges, renewed, pool, before, counts = read_log(log_path)
    listed, statements = listed_entries(printout_path)
    faults, ours = [], 0
    records = ListedRecords("charge", before)
    for code, half in listed:
        date, ticket, pieces, amount = half[0:5], half[6:14].strip(), half[24:28], half[28:36]
        if not ticket:
            faults.append(f"an entry under {code} without its number: '{half.rstrip()}'")
            continue
        if not ticket.isdigit() or int(ticket) < FIRST_NUMBER:
            continue  # a payment, or the installation's own entries
        n = int(ticket)
        ours += 1
        records.listed(n, code, charges[n][0] if n in charges else None)
        if n in charges:
            _, mmddyy, want_pieces, want_amount = charges[n]
            printed = (date, pieces.strip(), amount.strip())
            wanted = (f"{mmddyy[0:2]}/{mmddyy[2:4]}", str(want_pieces), f"{want_amount:.2f}")
            if printed != wanted:
                faults.append(f"charge {n} under {code} printed as {printed}, filed as {wanted}")
    records.all_listed(pool, renewed, {n: c[0] for n, c in charges.items()})
    faults += records.faults
    print(
        f"statements={statements} entries={len(listed)} ours={ours} "
        f"renewals={counts['renewals']} adds={counts['adds']} faults={len(faults)}"
    )
    for f in faults[:5]:
        print("  " + f, file=sys.stderr)
    return 1 if faults else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--codes":
        for code in sorted(statement_codes(sys.argv[2])):
            if code.isalnum():
                print(code)
        return 0
    if len(sys.argv) != 3:
        print("usage: check_statements.py LOG PRINTOUT | --codes PRINTOUT", file=sys.stderr)
        return 2
    return judge(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
