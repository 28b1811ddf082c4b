/*
 * Turns plain cents, dates and ticket facts into the customer and ticket records of an
 * installation. Sums are done in whole cents and become decimals only through Money, so no binary
 * fractions enter the amounts. The record builders start from a cleared record and then set the
 * fields that differ.
 */
#include "tools/kwdemo/InstallationData.h"

#include <cstdio>
#include <cstdlib>

namespace kw::demo {

base::DecimalReal Money(long cents) {
    char text[32];
    // The sign is written apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05", -1234
    // gives "-12.34".
    std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100,
                  std::labs(cents) % 100);
    return base::DecimalReal::FromText(text);
}

data::CustomerRecord NewCustomer() {
    data::CustomerRecord c;
    data::ClearCustomer(c, "12/22/26", "1");
    c.Status = "O";
    return c;
}

void SetAccount(data::CustomerRecord& c, long previousCents, long paymentCents, long chargeCents,
                long financeCents, long age1Cents, long age2Cents, long age3Cents) {
    c.PreviousBalance = Money(previousCents);
    c.CurrentPayments = Money(paymentCents);
    c.CurrentCharges = Money(chargeCents);
    c.CurrentFinanceCharges = Money(financeCents);
    c.PtdFinanceCharges = Money(financeCents);
    // With 10000 previous, 4000 paid, 2500 charged and 150 finance the balance is 86.50. The three
    // ages are stored as given, not checked against it.
    c.CurrentBalance = Money(previousCents - paymentCents + chargeCents + financeCents);
    c.Age1 = Money(age1Cents);
    c.Age2 = Money(age2Cents);
    c.Age3 = Money(age3Cents);
}

data::TicketRecord MakeTicket(const TicketFacts& f) {
    data::TicketRecord t;
    data::ClearTicket(t);
    t.Kind = static_cast<int16_t>(f.kind);
    t.Code = f.code;
    t.TicketNumber = std::to_string(f.number);
    t.Text19 = f.clerk;
    t.Department = static_cast<int16_t>(f.department);
    // The date fields carry a time of day after the date: drop-ins their own,
    // pick-ups and due dates the close of business.
    t.DropInDate = f.dropIn;
    t.DropInDate.append(f.dropInTime);
    t.PickUpDate = f.pickUp;
    if (!f.pickUp.empty()) t.PickUpDate.append("1700");
    t.CompletionDate = f.completed;
    t.DueDate = f.due;
    if (!f.due.empty()) t.DueDate.append("17");
    long goods = 0;
    // Lines beyond kTicketItemLines are dropped and also left out of goods, so the amounts match
    // the items stored.
    for (std::size_t i = 0; i < f.lines.size() && i < data::kTicketItemLines; ++i) {
        data::TicketItem& item = t.Items[i];
        item.Integers = {static_cast<int16_t>(f.lines[i].itemCode), 1,
                         static_cast<int16_t>(f.department), 0};
        item.Number = Money(f.lines[i].priceCents);
        item.Pieces = static_cast<int16_t>(f.lines[i].pieces);
        goods += f.lines[i].priceCents;
    }
    // Sales tax of 7.75 percent, rounded to the cent.
    const long tax = (goods * 775 + 5000) / 10000;
    t.AmountPart1 = Money(goods);
    t.AmountPart2 = Money(tax);
    return t;
}

}  // namespace kw::demo
