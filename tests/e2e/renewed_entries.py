"""The records a printout listed while a workstation renewed them, shared by
the judges of such printouts (a renewal deletes an entry, writes its
successor's number, of the same owner, into the same record, and inserts the
successor's entry, which leads to that record again)."""


def entry_leading_to(number, entry, before):
    """The entry that led to a listed record holding `number`, given that the
    walk stood on `entry` last and `before` maps a renewal's number to the one
    it replaced: the smallest number the record held, from this one back,
    beyond `entry` (a record newer than its entry stands for an earlier
    number). None when there is none: the record is older than its entry."""
    held = [number]
    while held[-1] in before:
        held.append(before[held[-1]])
    later = [h for h in held if h > entry]
    return min(later) if later else None


class ListedRecords:
    """The numbers listed under each owner, in the order printed, each owner's
    entries walked in the order of their numbers. `noun` names a record in
    the faults."""

    def __init__(self, noun, before):
        self.noun, self.before = noun, before
        self.seen, self.entry, self.owner = set(), 0, None
        self.faults = []

    def listed(self, number, under, owner):
        """A record holding `number` listed under `under`; `owner` the one the
        log filed it for (None: never filed)."""
        if under != self.owner:
            self.entry, self.owner = 0, under
        if owner is None:
            self.faults.append(f"{self.noun} {number} under {under} was never filed")
        elif owner != under:
            self.faults.append(f"{self.noun} {number} of {owner} listed under {under}")
        if number in self.seen:
            self.faults.append(f"{self.noun} {number} listed twice")
        led = entry_leading_to(number, self.entry, self.before)
        if led is None:
            self.faults.append(
                f"{self.noun} {number} under {under} listed after the entry of "
                f"{self.noun} {self.entry}"
            )
        else:
            self.entry = led
        self.seen.add(number)

    def all_listed(self, pool, renewed, owner_of):
        """Every number of the pool that was never renewed was listed."""
        for n in pool:
            if n not in renewed and n not in self.seen:
                self.faults.append(f"{self.noun} {n} of {owner_of[n]}, never renewed, is not listed")
