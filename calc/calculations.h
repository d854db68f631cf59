#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

inline constexpr std::string_view kOutOfRangeMessage = "计算结果超出范围，请检查输入值！";
inline constexpr std::string_view kNotRealMessage = "计算结果不是实数，请检查输入值！";
inline constexpr std::string_view kDistanceUnit = "米";

// What a front end says when a paste into a field is cut to the longest
// a field may be (kMaxFieldLength).
std::string fieldCutMessage();

// One input field: its name, as the messages call it, and the two
// messages it is refused with.
struct Field {
    std::string_view name;
    std::string_view emptyMessage;
    std::string_view zeroMessage;
};

// A text that is no number is refused as "<name>不是有效数字，请重新输入！".
std::string invalidMessage(const Field &field);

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
    // kDistanceUnit.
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
// and on success computes, rounds and writes the captions.
Outcome run(const Calculation &calculation, const std::vector<std::string> &texts);

// Every calculation, in menu order; each keyed by its panel command.
const std::vector<Calculation> &calculations();
const Calculation *findCalculation(std::string_view command);

} // namespace calc
