#pragma once

#include "calc/words.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

inline constexpr Words kOutOfRange {
    "计算结果超出范围，请检查输入值！", "計算結果超出範圍，請檢查輸入值！", "計算結果超出範圍，請檢查輸入值！"};
inline constexpr Words kNotReal {
    "计算结果不是实数，请检查输入值！", "計算結果不是實數，請檢查輸入值！", "計算結果不是實數，請檢查輸入值！"};
// The metre as readers write it: Taiwan writes 公尺.
inline constexpr Words kDistanceUnitWords {"米", "公尺", "米"};

// What a front end says when a paste into a field is cut to the longest
// a field may be (kMaxFieldLength).
std::string fieldCutMessage(Form form = Form::Simplified);

// One input field: its name, as the messages call it, and the two
// messages it is refused with.
struct Field {
    Words name;
    Words emptyMessage;
    Words zeroMessage;
};

// A text that is no number is refused as "<name>不是有效数字，请重新输入！".
std::string invalidMessage(const Field &field, Form form = Form::Simplified);

struct ResultFormat {
    int places;
    std::string_view unit;
};

// What a formula gives before rounding.
struct Raw {
    enum class Status { Ok, NotReal, OutOfRange };
    Status status = Status::Ok;
    std::vector<double> values;
};

// A calculation: its fields in check order, its formula and its results
// in label order.
struct Calculation {
    std::string_view command;
    std::vector<Field> fields;
    Raw (*formula)(const std::vector<double> &values);
    std::vector<ResultFormat> results;
    // The field whose text, as typed, is echoed after the results with
    // kDistanceUnitWords.
    std::optional<std::size_t> echoField;
};

// Either a refusal message, or the result captions in label order (and
// the echo where the calculation has one). Exactly one of the two is set.
struct Outcome {
    std::optional<std::string> refusal;
    std::vector<std::string> captions;
    std::optional<std::string> echo;
};

// Checks the texts field by field (empty, then not a number, then zero),
// and on success computes, rounds and writes the captions; the refusals
// and the echo's unit in the form given, the numbers the same in all.
Outcome run(const Calculation &calculation, const std::vector<std::string> &texts, Form form = Form::Simplified);

// Every calculation, in menu order; each keyed by its panel command.
const std::vector<Calculation> &calculations();
const Calculation *findCalculation(std::string_view command);

} // namespace calc
