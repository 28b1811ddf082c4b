#!/usr/bin/env python3
"""Reads printouts of the programs the way a person checks them by hand.

It works from the printer files, screen snapshots and customer file alone and
shares no code with the programs, so it vouches for a golden file
independently of the code that wrote it.

  check_printout.py report PRINTER-FILE
      customers counted = customer blocks; each total = the sum of its column
      in the blocks (where the format prints that column); every average =
      total / count rounded half up; the total age of a block and of the
      summary = its three ages; ticket totals = the sum of their lines.
  check_printout.py statements PRINTER-FILE
      on every page previous balance - payments + finance charge + charges =
      balance due = the balance beside the account number; over a statement
      the entries add up to balance due - previous balance and its payments
      and credits to the payments column.
  Reports and statements: no page runs over the 66 lines of the form.
  check_printout.py labels PRINTER-FILE CUSTOMER-FILE mail|rolodex|vip[+barcode]
      every form belongs to one customer of the customer file and holds its
      name, its address lines, its city, state and zip and, on cards, its
      telephone on the name line (never on mailing labels); with +barcode the
      bar code of a customer with a telephone code reads as that number in
      Code 39 on every row, and no form carries one otherwise.
  check_printout.py billing-centers SNAPSHOT-FILE CUSTOMER-FILE
      the listing shows exactly the billing centers of the customer file
      (account customers of account rep BT, one per class code), in key order.

With the single argument "-" it reads checks from standard input, one a
line, the words separated by tabs.

Exit status 0 when every check holds; otherwise 1, each failure on stderr.
"""
import re
import sys
from decimal import ROUND_HALF_UP, Decimal

RECORD_LENGTH = 248
FORM_FEED = "\f"
FORM_LINES = 66
NUMBER = r"%?-?[\d,]*\.?\d+"

failures = []


def fail(text):
    failures.append(text)


def number(text):
    """The value of a printed number: thousands commas, a dollar sign or the
    overflow mark % in front are not part of it."""
    return Decimal(text.replace(",", "").replace("$", "").replace("%", "").strip())


def labelled(line, label):
    """The number printed after LABEL on a line, or None."""
    m = re.search(re.escape(label) + r"\s*\$?(" + NUMBER + ")", line)
    return number(m.group(1)) if m else None


def rounded(value, like):
    """VALUE rounded half up (away from zero) to the decimals of the printed text LIKE."""
    decimals = len(like.split(".")[1]) if "." in like else 0
    return value.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)


def printer_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").split("\r\n")


def check_page_lengths(path, lines):
    """No page runs over the 66 lines of the form. A page that fills its form
    exactly needs no form feed: the next page's heading then stands at the
    top of the next form."""
    length = 0
    for line in lines:
        if line == FORM_FEED:
            length = 0
            continue
        if length == FORM_LINES and line.startswith("TIME:"):
            length = 0
        length += 1
        if length == FORM_LINES + 1:
            fail(f"{path}: a page of more than {FORM_LINES} lines")


# ---------------------------------------------------------------- reports

# Block columns and the summary line that totals them, for account customers
# only (A/R block) or every customer (detail block).
DETAIL_COLUMNS = [("Ptd Sales :", "Total Ptd Sales"), ("Ytd Sales :", "Total Ytd Sales"),
                  ("Ptd Pieces:", "Total Ptd Pieces"), ("Ytd Pieces:", "Total Ytd Pieces")]
AR_COLUMNS = [("Prev Bal:", "Total Previous Balances"), ("Cur Pmnts :", "Total Current Payments"),
              ("Cur Chrgs :", "Total Current Charges"), ("Cur FC:", "Total Cur Finance Chrgs"),
              ("Cur Bal:", "Total Current Balances"), ("Ytd FC:", "Total Ytd Finance Chrgs"),
              ("Ptd FC:", "Total Ptd Finance Chrgs"), ("Age 1:", "Total Aging 30"),
              ("Age 2:", "Total Aging 60"), ("Age 3:", "Total Aging 90")]


def is_address_line(line):
    return len(line) >= 106 and line[97:106] == "   Refer:"


def check_ticket_lists(lines, where):
    """Each TOTAL line of a ticket list against the sum of the list's lines."""
    pieces, amount, listing = Decimal(0), Decimal(0), None
    for line in lines:
        if line.startswith("            TICKET  DEPARTMENT"):
            pieces, amount, listing = Decimal(0), Decimal(0), line
        elif listing and "<<" in line:
            m = re.search(r"<<\s*(" + NUMBER + r")\s+(" + NUMBER + r")\s*>>", line)
            if not m or (number(m.group(1)), number(m.group(2))) != (pieces, amount):
                fail(f"{where}: '{line.strip()}' but its lines add up to {pieces} pieces, {amount}")
            listing = None
        elif listing and re.match(r"^ {12}[ \w]{6}  ", line):
            fields = re.findall(NUMBER, line[63:82])
            if len(fields) < 2:
                fail(f"{where}: ticket line without pieces and amount: '{line}'")
                continue
            pieces += number(fields[0])
            amount += number(fields[1])


def check_report(path):
    lines = printer_lines(path)
    check_page_lengths(path, lines)
    if lines and "TIME:" in lines[0]:
        lines[0] = lines[0][lines[0].index("TIME:"):]
    blocks, summary, pages = [], None, []
    for i, line in enumerate(lines):
        if line.startswith("TIME:"):
            title_line = lines[i + 1] if i + 1 < len(lines) else ""
            m = re.search(r"PAGE:\s*(\d+)", title_line)
            pages.append(int(m.group(1)) if m else None)
            if "CUSTOMER SUMMARY TOTALS" in title_line:
                summary = lines[i + 4:]
                break
        elif is_address_line(line):
            blocks.append({"code": line[:10].strip(), "lines": []})
        elif blocks:
            blocks[-1]["lines"].append(line)
    if pages != list(range(1, len(pages) + 1)):
        fail(f"{path}: page numbers {pages}")

    def column(block, label):
        values = [labelled(l, label) for l in block["lines"] if labelled(l, label) is not None]
        return values[0] if values else None

    for b in blocks:
        check_ticket_lists(b["lines"], f"{path}, customer {b['code']}")
        ages = [column(b, f"Age {n}:") for n in (1, 2, 3)]
        total_age = column(b, "Total Age:")
        if None not in ages and total_age != sum(ages):
            fail(f"{path}, customer {b['code']}: total age {total_age}, ages add up to {sum(ages)}")

    if summary is None:
        if blocks:
            fail(f"{path}: {len(blocks)} customers printed and no summary page")
        return
    totals, averages, counts = {}, {}, {}
    part = "customers"
    for line in summary:
        m = re.match(r"^(A/R )?CUSTOMERS COUNTED\s+(" + NUMBER + ")", line)
        if m:
            part = "ar" if m.group(1) else "customers"
            counts[part] = number(m.group(2))
            continue
        m = re.match(r"^\s*(Total [^:]*?)\s*:\s*(" + NUMBER + r")\s+(" + NUMBER + r")\s*$", line)
        if m:
            totals[m.group(1)] = number(m.group(2))
            averages[m.group(1)] = (part, m.group(3))

    if counts.get("customers") != len(blocks):
        fail(f"{path}: CUSTOMERS COUNTED {counts.get('customers')}, {len(blocks)} customer blocks")
    for name, (part, printed) in averages.items():
        count = max(counts.get(part, 0), 1)
        want = rounded(totals[name] / count, printed)
        if number(printed) != want:
            fail(f"{path}: {name} {totals[name]} over {count} averages {want}, printed {printed}")

    def column_total(label, summary_name, chosen):
        values = [column(b, label) for b in chosen]
        if not chosen or None in values:
            return  # the format does not print this column for every customer
        if totals.get(summary_name) != sum(values):
            fail(f"{path}: {summary_name} {totals.get(summary_name)}, the blocks add up to {sum(values)}")

    for label, name in DETAIL_COLUMNS:
        column_total(label, name, blocks)
    if "ar" in counts:
        ar_blocks = [b for b in blocks if column(b, "Cur Bal:") is not None]
        if ar_blocks and counts["ar"] != len(ar_blocks):
            fail(f"{path}: A/R CUSTOMERS COUNTED {counts['ar']}, {len(ar_blocks)} A/R blocks")
        for label, name in AR_COLUMNS:
            column_total(label, name, ar_blocks)
        ages = [totals.get(f"Total Aging {d}") for d in (30, 60, 90)]
        if None in ages or totals.get("Total Aging") != sum(ages):
            fail(f"{path}: Total Aging {totals.get('Total Aging')}, the three agings add up to {ages}")


# ---------------------------------------------------------------- statements

ENTRY_DATE = re.compile(r"^\d\d/\d\d ")


def statement_pages(lines):
    """The pages of a statement run: lists of lines between form-feed lines."""
    pages, page = [], []
    for line in lines:
        if line == FORM_FEED:
            pages.append(page)
            page = []
        else:
            page.append(line)
    if any(l.strip() for l in page):
        fail("the statement run does not end with a form feed")
    return pages


def page_number(page):
    m = re.search(r"Page:\s*(\d+)", page[3]) or re.match(r"^\s*(\d+)\s*$", page[3])
    return int(m.group(1)) if m else None


def entries_of(page):
    """The amounts of the A/R entries of a page: two 36-column entries a line."""
    amounts = []
    for line in page[26:]:
        for slot in (line[0:36], line[39:75]):
            if ENTRY_DATE.match(slot):
                found = re.findall(NUMBER, slot[24:])
                if not found:
                    fail(f"an entry without an amount: '{slot}'")
                    continue
                amounts.append(number(found[-1]))
    return amounts


def check_statements(path):
    statements = []
    lines = printer_lines(path)
    check_page_lengths(path, lines)
    for page in statement_pages(lines):
        if len(page) < 26:
            fail(f"{path}: a page of {len(page)} lines")
            continue
        account = page[13][45:59].strip()
        if page_number(page) == 1 or not statements:
            statements.append({"account": account, "pages": []})
        elif statements[-1]["account"] != account:
            fail(f"{path}: page {page_number(page)} of {account} follows {statements[-1]['account']}")
        statements[-1]["pages"].append(page)
    if not statements:
        fail(f"{path}: no statement")
    for s in statements:
        where = f"{path}, account {s['account']}"
        numbers = [page_number(p) for p in s["pages"]]
        if numbers != list(range(1, len(numbers) + 1)):
            fail(f"{where}: page numbers {numbers}")
        columns = None
        for page in s["pages"]:
            found = [number(t) for t in re.findall(NUMBER, page[22])]
            if len(found) != 5:
                fail(f"{where}: totals line '{page[22]}'")
                continue
            previous, payments, finance, charges, due = found
            if previous - payments + finance + charges != due:
                fail(f"{where}: {previous} - {payments} + {finance} + {charges} is not {due}")
            beside = labelled(page[13][58:], "")
            if beside != due:
                fail(f"{where}: balance due {due}, beside the account number {beside}")
            if columns not in (None, found):
                fail(f"{where}: the totals differ between pages")
            columns = found
        if columns is None:
            continue
        amounts = [a for p in s["pages"] for a in entries_of(p)]
        previous, payments, _, _, due = columns
        if sum(amounts) != due - previous:
            fail(f"{where}: the entries add up to {sum(amounts)}, balance due - previous is {due - previous}")
        credits = sum(a for a in amounts if a < 0)
        if credits != -payments:
            fail(f"{where}: payments and credits add up to {credits}, the payments column is {payments}")


# ---------------------------------------------------------------- customers

KEY_CHARACTERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789 ")


def leading_number(text):
    m = re.match(r"\s*[+-]?(\d*\.?\d*)", text)
    digits = m.group(1) if m else ""
    return Decimal(digits) if digits not in ("", ".") else Decimal(0)


def customers(path):
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    result = []
    for at in range(0, len(data) - RECORD_LENGTH + 1, RECORD_LENGTH):
        r = data[at:at + RECORD_LENGTH]
        stored_code = r[1:11]
        result.append({
            "code": stored_code.strip() if leading_number(stored_code[:7]) > 0 else stored_code,
            "last": r[11:41].strip(), "first": r[41:56].rstrip(),
            "address1": r[56:81].strip(), "address2": r[81:101].strip(),
            "city": r[101:116].strip(), "state": r[116:118].strip(), "zip": r[118:127].strip(),
            "type": r[133:135].strip(), "rep": r[139:141].strip(), "class": r[143:145].strip(),
        })
    return result


def label_name(c):
    return (c["first"] + " " + c["last"] if c["first"] else c["last"])[:28]


def telephone(c):
    code = c["code"]
    return code[:3] + "-" + code[3:].strip() if leading_number(code[:7]) > 0 else None


# Code 39: the nine elements of a character, bar and space in turn from a
# bar, 1 for a wide one.
CODE39 = {"000110100": "0", "100100001": "1", "001100001": "2", "101100000": "3",
          "000110001": "4", "100110000": "5", "001110000": "6", "000100101": "7",
          "100100100": "8", "001100100": "9", "010010100": "*"}
# A raster row of a bar code: PCL (ESC * b n W and n bytes of dots, 8 a byte)
# or dot-matrix graphics (ESC K n1 n2 and n1 + 256 n2 columns, a byte each).
RASTER_ROW = re.compile(r"\x1b\*b(\d+)W|\x1bK(.)(.)", re.S)


def bar_code_rows(form):
    """The dots of each raster row of a form, '1' black and '0' white."""
    rows = []
    for m in RASTER_ROW.finditer(form):
        if m.group(1):
            data = form[m.end():m.end() + int(m.group(1))]
            rows.append("".join(f"{ord(ch):08b}" for ch in data))
        else:
            data = form[m.end():m.end() + ord(m.group(2)) + 256 * ord(m.group(3))]
            rows.append("".join("1" if ord(ch) else "0" for ch in data))
    return rows


def read_code39(dots):
    """The text a row of Code 39 dots reads as, or None."""
    runs = [len(r) for r in re.findall(r"1+|0+", dots.strip("0"))]
    if not runs:
        return None
    narrow = min(runs)
    text = ""
    for at in range(0, len(runs), 10):  # nine elements and the gap after them
        pattern = "".join("1" if w > 1.5 * narrow else "0" for w in runs[at:at + 9])
        if pattern not in CODE39:
            return None
        text += CODE39[pattern]
    return text


def check_labels(path, customer_path, kind):
    with open(path, "rb") as f:
        # A form ends with a form feed on a line of its own (after the bar
        # code only the printer's line-spacing string may stand before it).
        forms = f.read().decode("latin-1").split("\f\r\n")
    if forms[-1].strip():
        fail(f"{path}: the last form does not end with a form feed")
    forms = forms[:-1]
    if not forms:
        fail(f"{path}: no form printed")
    kind, _, bar = kind.partition("+")
    with_bar_code = bar == "barcode"
    known = customers(customer_path)
    printed = set()
    for n, form in enumerate(forms, 1):
        lines = form.split("\r\n")
        owners = [c for c in known if c["last"] and any(label_name(c) in l for l in lines)]
        if not owners:
            fail(f"{path}, form {n}: no customer of the file is named on it: {lines[:3]}")
            continue
        c = max(owners, key=lambda o: len(label_name(o)))
        where = f"{path}, form {n} ({c['code'].strip()})"
        if c["code"] in printed:
            fail(f"{where}: the customer is printed twice")
        printed.add(c["code"])
        name_line = next(l for l in lines if label_name(c) in l)
        phone = telephone(c)
        if kind != "mail" and phone and phone not in name_line:
            fail(f"{where}: name line '{name_line}' lacks the telephone {phone}")
        if kind == "mail" and phone and phone in form:
            fail(f"{where}: a mailing label with the telephone {phone}")
        rows = bar_code_rows(form)
        value = leading_number(c["code"])
        want = f"*{int(value)}*" if with_bar_code and value > 0 else None
        read = {read_code39(r) for r in rows}
        if want and read != {want}:
            fail(f"{where}: the bar code reads {sorted(map(str, read))}, the code is {want}")
        if not want and rows:
            fail(f"{where}: a bar code where none was asked or none can be made")
        for field in ("address1", "address2"):
            if c[field] and not any(c[field] in l for l in lines):
                fail(f"{where}: {field} '{c[field]}' missing")
        if c["city"]:
            city_line = next((l for l in reversed(lines) if c["city"] in l), "")
            for field in ("state", "zip"):
                if c[field] not in city_line:
                    fail(f"{where}: city line '{city_line}' lacks the {field} '{c[field]}'")
        elif kind == "mail":
            fail(f"{where}: a mailing label without a city")


# ---------------------------------------------------------------- billing centers

def clean_key(text):
    return "".join(ch if ch in KEY_CHARACTERS else " " for ch in text.upper())


def name_key(last, first):
    return clean_key((last.upper() + " " * 7)[:7] + (first.upper() + " " * 3)[:3])


def account_key(code):
    t = code.strip().upper()
    if leading_number(t[:7]) > 0:
        return t[:10].ljust(10)
    last, _, first = t.partition(",")
    return name_key(last.strip(), first)


def snapshot_rows(path):
    """The 25 character rows of the first snapshot of a snapshot file."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("=== screen"))
    return lines[start + 1:start + 26]


def check_billing_centers(snapshot_path, customer_path):
    rows = snapshot_rows(snapshot_path)
    listed = [(r[7:9], r[14:24], r[29:39]) for r in rows[3:22] if r[7:9].strip()]
    centers, classes = [], set()
    for c in sorted(customers(customer_path), key=lambda c: account_key(c["code"])):
        if c["type"] == "A" and c["rep"] == "BT" and c["class"] not in classes:
            classes.add(c["class"])
            centers.append((c["class"].rjust(2), account_key(c["code"]), name_key(c["last"], c["first"])))
    if listed != sorted(centers):
        fail(f"{snapshot_path}: listed {listed}, the customer file's billing centers are {sorted(centers)}")


COMMANDS = {"report": (check_report, 1), "statements": (check_statements, 1),
            "labels": (check_labels, 3), "billing-centers": (check_billing_centers, 2)}


def run(args):
    """One check; False when its command line is not one of the above."""
    if not args or args[0] not in COMMANDS or len(args) - 1 != COMMANDS[args[0]][1]:
        return False
    try:
        COMMANDS[args[0]][0](*args[1:])
    except (OSError, IndexError, ValueError, ArithmeticError, StopIteration) as e:
        fail(f"{' '.join(args)}: cannot be read as a printout: {e!r}")
    return True


def main(argv):
    # "-": one check a line on standard input, its words separated by tabs,
    # so that a test script starts the checker once for all its printouts.
    jobs = [l.rstrip("\n").split("\t") for l in sys.stdin] if argv[1:] == ["-"] else [argv[1:]]
    for args in jobs:
        if not run([a for a in args if a]):
            print(__doc__, file=sys.stderr)
            return 2
    for text in failures:
        print(f"check_printout: {text}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
