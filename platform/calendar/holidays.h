#pragma once

#include <QString>
#include <vector>

// Swedish public holidays, the customary eves and the official flag days,
// by name. Current rules, with the changes that matter for planning years:
// Whit Monday is a public holiday up to 2004, the National Day from 2005;
// Veterans' Day is a flag day from 2018; the general-election day (a flag
// day) is the third Sunday of September in 1994..2010 and the second Sunday
// of September from 2014, every fourth year.

namespace brumeo {

enum class SwedishDayType {
    Nyarsdagen,
    Trettondedagen,
    KonungensNamnsdag,
    KronprinsessansNamnsdag,
    Langfredagen,
    Paskafton,
    Paskdagen,
    AnnandagPask,
    KonungensFodelsedag,
    ForstaMaj,
    KristiHimmelsfardsdag,
    Veterandagen,
    Pingstafton,
    Pingstdagen,
    AnnandagPingst,
    Nationaldagen,
    Midsommarafton,
    Midsommardagen,
    KronprinsessansFodelsedag,
    DrottningensNamnsdag,
    Valdagen,
    FNDagen,
    AllaHelgonsDag,
    GustavAdolfsdagen,
    Nobeldagen,
    DrottningensFodelsedag,
    Julafton,
    Juldagen,
    AnnandagJul,
    Nyarsafton,
};

enum class SwedishDayKind {
    PublicHoliday, // a public holiday ("röd dag")
    Eve,           // a customary day off that is not a public holiday
    FlagDay        // an official flag day only
};

struct SwedishDay {
    SwedishDayType Type;
    SwedishDayKind Kind;
    bool FlagDay; // also true for the public holidays that are flag days
    QString Name; // Swedish name, as a calendar shows it
};

// The special days that fall on day DayNumber (see calendar.h), public
// holidays first; empty on an ordinary day. A day can have two (Ascension
// Day on 1 May, for example).
std::vector<SwedishDay> SwedishDays(int DayNumber);

// The names of SwedishDays(DayNumber) joined by ", "; empty on an ordinary
// day.
QString SwedishDayName(int DayNumber);

// True when the day is a public holiday (Sundays are not counted here).
bool IsSwedishPublicHoliday(int DayNumber);

} // namespace brumeo
