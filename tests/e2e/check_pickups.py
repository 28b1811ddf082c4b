#!/usr/bin/env python3
"""The pick-ups of a customer report against the log of the workstation that
filed and renewed them while the report ran (kwsoak tickets).

Each pick-up line is listed under the customer whose tickets the report
walked, in the order of their entries (kind, code, ticket number); its number
comes from the ticket record the entry led to. A renewal writes the next
number, of the same customer, into the record of the ticket it replaces, so
a record older than its entry shows the number it held before: a number out
of order among the customer's listed tickets, or one listed twice. A record
newer than its entry (renewed between the index step and the read) is sound:
it stands for the earlier number its record held. Checked: every listed
ticket of the log under its own customer, once, and in the order of entries
that its record held; no pick-up line without its number; every ticket of
the log never renewed listed. Prints the figures; exit status 1 when a fault was found."""
import sys

from renewed_entries import ListedRecords


def read_log(path):
    owner, renewed, pool, renewals, before = {}, set(), [], 0, {}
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
            before[int(words[1])] = int(words[4])
            renewals += 1
    return owner, renewed, pool, renewals, before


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
    owner, renewed, pool, renewals, before = read_log(sys.argv[1])
    listed = listed_pickups(sys.argv[2])
    faults, ours = [], 0
    records = ListedRecords("ticket", before)
    for code, number in listed:
        if not number.isdigit():
            faults.append(f"a pick-up under {code} without a ticket number: '{number}'")
            continue
        n = int(number)
        if n < 100001:
            continue  # the installation's own tickets
        ours += 1
        records.listed(n, code, owner.get(n))
    records.all_listed(pool, renewed, owner)
    faults += records.faults
    print(f"pickups={len(listed)} ours={ours} renewals={renewals} faults={len(faults)}")
    for f in faults[:5]:
        print("  " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
