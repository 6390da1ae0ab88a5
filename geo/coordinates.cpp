#include "geo/coordinates.h"

#include "base/numbers.h"

#include <cmath>

namespace zeb {
namespace {

std::string text_from_fields(const position_row& row, char first_letter, char second_letter,
                             int degree_digits)
{
    std::string text(1, row.hemisphere == 0 ? first_letter : second_letter);
    text += zero_padded(text_value(row.degrees), degree_digits);
    text += 'd';
    text += zero_padded(text_value(row.minutes), 2);
    text += 'm';
    text += zero_padded(text_value(row.seconds), 2);
    text += '.';
    text += zero_padded(text_value(row.decim), 4);
    return text;
}

}  // namespace

std::string latitude_from_fields(const position_row& row)
{
    return text_from_fields(row, 'N', 'S', 2);
}

std::string longitude_from_fields(const position_row& row)
{
    return text_from_fields(row, 'E', 'W', 3);
}

position_rows fields_from_position(std::string_view latitude, std::string_view longitude)
{
    position_rows rows;
    rows.latitude.hemisphere = !latitude.empty() && latitude.front() == 'N' ? 0 : 1;
    rows.latitude.degrees = characters(latitude, 2, 3);
    rows.latitude.minutes = characters(latitude, 5, 6);
    rows.latitude.seconds = characters(latitude, 8, 9);
    rows.latitude.decim = characters(latitude, 11, 14);
    rows.longitude.hemisphere = !longitude.empty() && longitude.front() == 'E' ? 0 : 1;
    rows.longitude.degrees = characters(longitude, 2, 4);
    rows.longitude.minutes = characters(longitude, 6, 7);
    rows.longitude.seconds = characters(longitude, 9, 10);
    rows.longitude.decim = characters(longitude, 12, 15);
    return rows;
}

std::string decimal_to_dms(double value, std::string_view axis)
{
    const bool latitude = axis == "SN";
    const double a = std::fabs(value);
    double deg = std::floor(a);
    const double mf = 60.0 * (a - deg);
    double min = std::floor(mf);
    const double s = round_to(60.0 * (mf - min), 4);
    double sec = std::floor(s);
    double dec = round_to(round_to(10000.0 * (s - sec), 4), 0);  // as the text shows it
    // Seconds rounded up to a whole minute carry into the minutes, and the
    // minutes into the degrees: no text holds 60 seconds or 60 minutes.
    if (dec >= 10000) {
        dec -= 10000;
        ++sec;
    }
    if (sec >= 60) {
        sec -= 60;
        ++min;
    }
    if (min >= 60) {
        min -= 60;
        ++deg;
    }
    char letter = 0;
    if (value < 0)
        letter = latitude ? 'S' : 'W';
    else
        letter = latitude ? 'N' : 'E';
    return std::string(1, letter) + zero_padded(deg, latitude ? 2 : 3) + ":" + zero_padded(min, 2)
        + ":" + zero_padded(sec, 2) + "." + zero_padded(dec, 4);
}

position_rows fields_from_degrees(double latitude, double longitude)
{
    // The colon form with the letters of the stored texts: N45d30m04.3200.
    auto stored = [](std::string text, std::size_t d) {
        text[d] = 'd';
        text[d + 3] = 'm';
        return text;
    };
    return fields_from_position(stored(decimal_to_dms(latitude, "SN"), 3), stored(decimal_to_dms(longitude, "EW"), 4));
}

}  // namespace zeb
