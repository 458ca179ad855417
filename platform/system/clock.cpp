// Clocks and date masks. The mask fields form one table read by both directions.
#include "platform/system/clock.h"

#include <chrono>
#include <cstring>

namespace pl {

namespace {

// Formatting and parsing both walk a mask through FieldAt, which returns one of these values as an
// index into MaskFields. Count doubles as the number of rows and as the answer "no token here,
// treat the character as literal".
enum class DateField { Year4, Year2, Month, Day, Hour, Minute, Second, Count };

struct MaskField {
  const char* token;   // as written in a mask
  int digits;          // digits written and read
};

// "%yyyy" must stand before "%yy": FieldAt takes the first token that fits, so the other order
// would read "%yyyy" as a two-digit year followed by the literal "yy".
constexpr MaskField MaskFields[] = {   // ORDER DateField
    {"%yyyy", 4}, {"%yy", 2}, {"%mm", 2}, {"%dd", 2}, {"%hh", 2}, {"%ii", 2}, {"%ss", 2},
};
static_assert(std::size(MaskFields) == size_t(DateField::Count));

// The field whose token starts at mask[pos], or Count.
DateField FieldAt(const std::string& mask, size_t pos) {
  for (size_t i = 0; i < std::size(MaskFields); ++i) {
    if (mask.compare(pos, std::strlen(MaskFields[i].token), MaskFields[i].token) == 0) {
      return DateField(i);
    }
  }
  return DateField::Count;
}

// Points at the raw tm member, without the offsets tm uses for years and months. Count has no slot
// and gives nullptr, so callers rule it out before they come here.
int* FieldSlot(std::tm& parts, DateField field) {
  switch (field) {
    case DateField::Year4: case DateField::Year2: return &parts.tm_year;
    case DateField::Month: return &parts.tm_mon;
    case DateField::Day: return &parts.tm_mday;
    case DateField::Hour: return &parts.tm_hour;
    case DateField::Minute: return &parts.tm_min;
    case DateField::Second: return &parts.tm_sec;
    case DateField::Count: break;
  }
  return nullptr;
}

int FieldValue(const std::tm& parts, DateField field) {
  switch (field) {
    case DateField::Year4: return parts.tm_year + 1900;
    case DateField::Year2: return (parts.tm_year + 1900) % 100;
    case DateField::Month: return parts.tm_mon + 1;
    // The const_cast only lets FieldSlot serve both directions; the value is read, not changed.
    default: return *FieldSlot(const_cast<std::tm&>(parts), field);
  }
}

void StoreField(std::tm& parts, DateField field, int value) {
  switch (field) {
    case DateField::Year4: parts.tm_year = value - 1900; break;
    // Two-digit years land in 2000 to 2099: "25" is stored as 125, which tm counts from 1900 and
    // so means 2025.
    case DateField::Year2: parts.tm_year = value + 100; break;
    case DateField::Month: parts.tm_mon = value - 1; break;
    default: *FieldSlot(parts, field) = value; break;
  }
}

}  // namespace

int64_t ElapsedMilliseconds() {
  using namespace std::chrono;
  // steady_clock does not jump when the system time is set, so differences between two calls stay
  // usable for time-outs.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::time_t CurrentDate() { return std::time(nullptr); }

namespace {

std::string FormatDateParts(const std::string& mask, const std::tm& parts) {
  std::string out;
  for (size_t pos = 0; pos < mask.size();) {
    DateField field = FieldAt(mask, pos);
    if (field == DateField::Count) {
      out += mask[pos++];
      continue;
    }
    std::string number = std::to_string(FieldValue(parts, field));
    const MaskField& row = MaskFields[size_t(field)];
    // Pads with zeros up to the row's width, so 7 becomes "07". The max keeps a longer number
    // whole; a negative count cast to size_t would ask for a huge string.
    out += std::string(size_t(std::max<int>(0, row.digits - int(number.size()))), '0') + number;
    pos += std::strlen(row.token);
  }
  return out;
}

}  // namespace

std::string FormatDate(const std::string& mask, std::time_t date) {
  std::tm parts{};
  localtime_r(&date, &parts);
  return FormatDateParts(mask, parts);
}

std::string FormatUtcDate(const std::string& mask, std::time_t date) {
  std::tm parts{};
  gmtime_r(&date, &parts);
  return FormatDateParts(mask, parts);
}

std::time_t ParseDate(const std::string& mask, const std::string& text) {
  std::tm parts{};
  // Fields the mask leaves out keep these defaults, 1 January 1970 at 00:00:00. A day of 0 would
  // mean the last day of the previous month.
  parts.tm_mday = 1;
  parts.tm_year = 70;
  // -1 makes mktime work out itself whether daylight saving time applies on that date.
  parts.tm_isdst = -1;
  size_t at = 0;
  for (size_t pos = 0; pos < mask.size();) {
    DateField field = FieldAt(mask, pos);
    if (field == DateField::Count) {
      if (at >= text.size() || text[at] != mask[pos]) return -1;
      ++at, ++pos;
      continue;
    }
    const MaskField& row = MaskFields[size_t(field)];
    int value = 0;
    for (int digit = 0; digit < row.digits; ++digit, ++at) {
      if (at >= text.size() || text[at] < '0' || text[at] > '9') return -1;
      value = value * 10 + (text[at] - '0');
    }
    StoreField(parts, field, value);
    pos += std::strlen(row.token);
  }
  // Text left over after the mask has ended is a mismatch too.
  if (at != text.size()) return -1;
  // mktime rewrites its argument, so it gets a copy and the parsed day and month stay available
  // for the comparison below.
  std::tm checked = parts;
  std::time_t date = std::mktime(&checked);
  // mktime normalises 31 February into March: such a text does not fit.
  if (date == -1 || checked.tm_mday != parts.tm_mday || checked.tm_mon != parts.tm_mon) return -1;
  return date;
}

}  // namespace pl
