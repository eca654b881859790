/*
 * Reads and writes the settings file as typed records in a fixed order: the version text, the head
 * fields, the two custom-row counts, the custom length rows, the custom width rows, then the tail
 * fields. HeadFields and TailFields pair each integer record with a SettingsFileValues member and
 * a check kind, and both ReadSettingsFile and WriteSettingsFile walk the same tables, so the two
 * orders stay matched. Reading checks each value on its own, and FitsLists then checks row indexes
 * and custom widths against the lists actually shown.
 */
#include "printercfg/core/SettingsFile.h"

#include <algorithm>
#include <limits>
#include <span>

#include "foundation/TypedRecords.h"
#include "platform/CodePage.h"
#include "printercfg/core/LabelSize.h"
#include "printercfg/core/ModelTable.h"
#include "printercfg/pages/PrinterSetup.h"
#include "ui/Control.h"

namespace printercfg {

// Any version text that begins with this is accepted, because the reader checks only a prefix.
const char* const SettingsFileVersion = "V1.0";

namespace {

using Values = SettingsFileValues;

// How a record's value is checked on reading.
enum class Kind { Ignore, Row, HorzShift, VertShift };

struct Field {
    std::int16_t Values::*member;
    Kind kind;
};

// The integer records before the custom rows' counts, and after the custom rows.
const Field HeadFields[] = {
    {&Values::MediaTypeCB, Kind::Ignore}, {&Values::MediaTypeRow, Kind::Row}, {&Values::MediaSizeCB, Kind::Ignore}};
const Field TailFields[] = {
    {&Values::LabelLengthRow, Kind::Row},   {&Values::LabelWidthRow, Kind::Row},
    {&Values::OrientationCB, Kind::Ignore}, {&Values::OrientationRow, Kind::Row},
    {&Values::DispenseCB, Kind::Ignore},    {&Values::DispenseRow, Kind::Row},
    {&Values::PrintSpeedCB, Kind::Ignore},  {&Values::PrintSpeedRow, Kind::Row},
    {&Values::GapCB, Kind::Ignore},         {&Values::GapRow, Kind::Row},
    {&Values::HorzCB, Kind::Ignore},        {&Values::HorzShift, Kind::HorzShift},
    {&Values::VertCB, Kind::Ignore},        {&Values::VertShift, Kind::VertShift},
    {&Values::EmulationCB, Kind::Ignore},   {&Values::EmulationRow, Kind::Row},
};

// Row values have only a floor here, because list sizes are not known until FitsLists.
bool valid(Kind kind, int v) {
    switch (kind) {
        case Kind::Ignore:
            return v == 0 || v == 1;
        case Kind::HorzShift:
            return v >= PrinterSetup::HorzShiftMin && v <= PrinterSetup::HorzShiftMax;
        case Kind::VertShift:
            return v >= PrinterSetup::VertShiftMin && v <= PrinterSetup::VertShiftMax;
        case Kind::Row:
            return v >= -1;  // -1 none; checked against the lists
    }
    return false;
}

// Stops at the first missing or invalid record; the caller then discards the partly filled values.
bool readFields(foundation::RecordReader& reader, Values& values, std::span<const Field> fields) {
    for (const Field& f : fields) {
        const auto v = reader.integer();
        if (!v || !valid(f.kind, *v)) return false;
        values.*f.member = *v;
    }
    return true;
}

bool fiveDigits(const std::string& code) {
    return code.size() == 5 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The custom rows the custom size dialog can make: a size within its limits
// (a width within the widest head's), and a row text a list shows on one line.
bool readRows(foundation::RecordReader& reader, int count, std::vector<CustomSizeRow>& rows, float least,
              std::optional<float> most) {
    // A count of zero or below runs no iterations and gives no rows. The text is read only after a
    // code, and both must pass: "00250" is the shortest length kept and "99010" the longest.
    for (int i = 0; i < count; ++i) {
        const auto code = reader.text();
        const auto text = code ? reader.text() : std::nullopt;
        if (!text || !fiveDigits(*code) || !LabelSizeCodeWithin(*code, least, most)) return false;
        auto shown = platform::fromAnsi(*text);
        // The row text must convert from the code page and pass the list's text rule.
        if (!shown || !ui::TextRule{}.takes(*shown)) return false;
        rows.push_back({*code, std::move(*shown)});
    }
    return true;
}

bool appendRows(std::string& out, const std::vector<CustomSizeRow>& rows) {
    for (const CustomSizeRow& row : rows) {
        // Rows convert back to the code page; a row that cannot, or a record that cannot be
        // appended, refuses the whole file.
        const auto code = platform::toAnsi(row.code);
        const auto text = platform::toAnsi(row.text);
        if (!code || !text || !foundation::AppendTextRecord(out, *code) || !foundation::AppendTextRecord(out, *text))
            return false;
    }
    return true;
}

}  // namespace

SettingsFileContents ReadSettingsFile(std::istream& in) {
    SettingsFileContents file;
    foundation::RecordReader reader(in);
    const auto version = reader.text();
    // The status starts as Damaged, so only a bad version gives Incompatible, and every later
    // early return reports Damaged.
    if (!version || version->rfind(SettingsFileVersion, 0) != 0) {
        file.status = SettingsFileStatus::Incompatible;
        return file;
    }
    Values values;
    if (!readFields(reader, values, HeadFields)) return file;
    const auto lengths = reader.integer();
    // widths is read only after lengths, and a missing count leaves the file Damaged.
    const auto widths = lengths ? reader.integer() : std::nullopt;
    const auto widest = LabelWidthMaximum(8);  // of the widest head; the model's is checked with the lists
    if (!widths || !readRows(reader, *lengths, values.CustomLengths, MinLabelLengthInch, MaxLabelLengthInch) ||
        !readRows(reader, *widths, values.CustomWidths, MinLabelWidthInch, widest) ||
        !readFields(reader, values, TailFields))
        return file;
    // The values are taken only after every record has passed.
    file.values = std::move(values);
    file.status = SettingsFileStatus::Loaded;
    return file;
}

std::optional<std::string> WriteSettingsFile(const SettingsFileValues& values) {
    constexpr std::size_t MostRows = std::numeric_limits<std::int16_t>::max();
    // Counts are written as 16-bit records; more than 32767 rows would wrap in the cast, so
    // writing is refused.
    if (values.CustomLengths.size() > MostRows || values.CustomWidths.size() > MostRows) return std::nullopt;
    std::string out;
    // Only the row appends are checked; the version and integer records are appended without a
    // check.
    foundation::AppendTextRecord(out, SettingsFileVersion);
    for (const Field& f : HeadFields) foundation::AppendIntegerRecord(out, values.*f.member);
    foundation::AppendIntegerRecord(out, static_cast<std::int16_t>(values.CustomLengths.size()));
    foundation::AppendIntegerRecord(out, static_cast<std::int16_t>(values.CustomWidths.size()));
    if (!appendRows(out, values.CustomLengths) || !appendRows(out, values.CustomWidths)) return std::nullopt;
    for (const Field& f : TailFields) foundation::AppendIntegerRecord(out, values.*f.member);
    return out;
}

bool FitsLists(const SettingsFileValues& values, const SettingsListSizes& sizes) {
    // Widened to long before the addition so the sum is compared signed: 7 fixed length rows and 2
    // custom rows give 9.
    const auto lengthRows = static_cast<long>(sizes.fixedLengths) + static_cast<long>(values.CustomLengths.size());
    const auto widthRows = static_cast<long>(sizes.fixedWidths) + static_cast<long>(values.CustomWidths.size());
    if (lengthRows > MaxListRows || widthRows > MaxListRows) return false;
    struct Row {
        std::int16_t value;
        long rows;
        bool mayBeNone;
    };
    const Row rows[] = {
        {values.MediaTypeRow, sizes.mediaType, false},
        {values.LabelLengthRow, lengthRows, true},
        {values.LabelWidthRow, widthRows, true},
        {values.OrientationRow, sizes.orientation, true},
        {values.DispenseRow, sizes.dispense, true},
        {values.PrintSpeedRow, sizes.printSpeed, true},
        {values.GapRow, sizes.gap, true},
        {values.EmulationRow, sizes.emulation, true},
    };
    // Custom widths are checked again against this model's widest, or only against the 0.8 floor
    // when widestWidth is empty.
    const auto widthFits = [&](const CustomSizeRow& row) {
        return LabelSizeCodeWithin(row.code, MinLabelWidthInch, sizes.widestWidth);
    };
    return std::all_of(values.CustomWidths.begin(), values.CustomWidths.end(), widthFits) &&
           std::all_of(std::begin(rows), std::end(rows), [](const Row& r) {
               // With 9 rows, index 8 fits and 9 does not; -1 fits only where mayBeNone is set,
               // never for the media type, and an empty list accepts only -1.
               return r.value < r.rows && (r.value >= 0 || (r.mayBeNone && r.value == -1));
           });
}

}  // namespace printercfg
