#pragma once
// Label sizes: the predefined rows of the media page, their codes and row
// texts, and the number texts of the custom size dialog.

#include <optional>
#include <string>
#include <vector>

namespace printercfg {

constexpr double MillimetresPerInch = 25.4;

// The custom sizes the custom size dialog keeps, in inches: widths from 0.8
// to the model's widest (LabelWidthMaximum), lengths from 0.25 to 99.01.
constexpr float MinLabelWidthInch = 0.8f;
constexpr float MinLabelLengthInch = 0.25f;
constexpr float MaxLabelLengthInch = 99.01f;

struct LabelSizeRow {
    float inches;
    float millimetres;
};

// The label length rows (the same for every model) and every label width
// row (the list shows rows 0 to the model's last width row).
const std::vector<LabelSizeRow>& LabelLengthRows();
const std::vector<LabelSizeRow>& LabelWidthRows();

// Thousandths of an inch, rounded, at least five digits: 4.1 gives "04100".
std::string LabelSizeCode(float inches);
// Whether a code of five digits stands for a size from `least` to `most`
// inches (no upper end: any).
bool LabelSizeCodeWithin(const std::string& code, float least, std::optional<float> most);

// The row text of a size, with "." as decimal point: 4.1" (104.1mm).
std::string LabelSizeText(float inches, float millimetres);

// A value rounded (halves away from zero) to `decimals` places, with "." as
// decimal point; the value is taken as its shortest single-precision text.
std::string RoundedText(float value, int decimals);

// A number as a person types it: blanks around it, an optional sign, the
// locale's decimal separator or "."; nothing when the text is no number.
std::optional<double> ParseNumber(const std::string& text, const std::string& decimalSeparator);

// At most seven significant digits, no trailing zeros, the given separator.
std::string NumberText(float value, const std::string& decimalSeparator);

}  // namespace printercfg
