#include "calc/calculations.h"

#include "calc/number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace calc {
namespace {

using Status = Raw::Status;

Raw notReal() { return {Status::NotReal, {}}; }

// Sensitivity at 1 W plus ten times the decade of power, held as a 16-bit
// integer before it is shown.
Raw maximumSpl(const std::vector<double> &v)
{
    const double sensitivity = v[0], power = v[1];
    if (power < 0)
        return notReal();
    const double q = std::log(power) / std::log(10.0);
    const double level = 10 * q + sensitivity;
    const double whole = std::nearbyint(level); // ties to even: 86.5 -> 86
    if (!std::isfinite(whole) || whole < std::numeric_limits<std::int16_t>::min()
        || whole > std::numeric_limits<std::int16_t>::max())
        return {Status::OutOfRange, {}};
    return {Status::Ok, {whole}};
}

// Inverse-square law: 20 dB less for every tenfold distance from 1 m.
// Nothing else is taken off: in particular no decibel when the level is a
// smaller number than the distance, a rule that would compare decibels
// with metres and make 60 dB at 100 m read 19dB instead of 20dB.
Raw splDecay(const std::vector<double> &v)
{
    const double level = v[0], distance = v[1];
    if (distance < 0)
        return notReal();
    const double q = std::log(distance) / std::log(10.0);
    return {Status::Ok, {level - 20 * q}};
}

// dBu against 0.775 V, dBV against 1 V, dBm as the power into 600 ohms
// against 1 mW.
Raw levels(const std::vector<double> &v)
{
    const double u = v[0];
    if (u < 0)
        return notReal();
    const double ln10 = std::log(10.0);
    const double dbu = 20 * (std::log(u / 0.775) / ln10);
    const double dbv = 20 * (std::log(u / 1) / ln10);
    const double x = (u * (u / 600)) / 0.001;
    const double dbm = (10 * std::log(x)) / ln10;
    return {Status::Ok, {dbu, dbv, dbm}};
}

// The input level at which the amplifier drives the loudspeaker to its
// rated power: sqrt(P R) out, divided by the gain, in dBu.
Raw limiterThreshold(const std::vector<double> &v)
{
    const double power = v[0], impedance = v[1], gain = v[2];
    const double product = power * impedance;
    if (product < 0)
        return notReal();
    const double vout = std::pow(product, 0.5);
    const double vin = vout / gain;
    if (vin < 0)
        return notReal();
    return {Status::Ok, {20 * (std::log(vin / 0.775) / std::log(10.0))}};
}

Raw findPower(const std::vector<double> &v)
{
    const double u = v[0], r = v[1];
    return {Status::Ok, {(u * u) / r}};
}

Raw findVoltage(const std::vector<double> &v)
{
    const double product = v[0] * v[1];
    if (product < 0)
        return notReal();
    return {Status::Ok, {std::sqrt(product)}};
}

Raw findCurrent(const std::vector<double> &v) { return {Status::Ok, {v[0] / v[1]}}; }

// The echo is one line: each line end a paste brought (CR LF, CR or LF)
// and each tab shows as one space, the invisible characters reading
// drops are dropped; everything else stays as typed.
std::string oneLine(const std::string &typed)
{
    std::string out = lineEndsAsSpaces(withoutInvisible(typed));
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

const Field kVoltage {{"电压值", "電壓值", "電壓值"}, {"电压值不能为空", "電壓值不能為空", "電壓值不能為空"},
    {"电压值不能为0", "電壓值不能為0", "電壓值不能為0"}};
const Field kImpedance {{"阻抗值", "阻抗值", "阻抗值"}, {"阻抗值不能为空", "阻抗值不能為空", "阻抗值不能為空"},
    {"阻抗值不能为0", "阻抗值不能為0", "阻抗值不能為0"}};
const Field kPower {{"功率值", "功率值", "功率值"}, {"功率值不能为空", "功率值不能為空", "功率值不能為空"},
    {"功率值不能为0", "功率值不能為0", "功率值不能為0"}};

// Taiwan pastes (貼上) characters (字元); Hong Kong keeps 粘貼 and 字符.
const Words kCutBefore {"粘贴的内容超过", "貼上的內容超過", "粘貼的內容超過"};
const Words kCutAfter {"个字符，超出部分已舍去。", "個字元，超出部分已捨去。", "個字符，超出部分已捨去。"};
const Words kInvalidAfter {"不是有效数字，请重新输入！", "不是有效數字，請重新輸入！", "不是有效數字，請重新輸入！"};

} // namespace

std::string fieldCutMessage(Form form)
{
    return kCutBefore.in(form) + std::to_string(kMaxFieldLength) + kCutAfter.in(form);
}

std::string invalidMessage(const Field &field, Form form)
{
    return std::string(field.name.in(form)) + kInvalidAfter.in(form);
}

const std::vector<Calculation> &calculations()
{
    static const std::vector<Calculation> all {
        {"SPLmax",
            {{{"扬声器灵敏度", "揚聲器靈敏度", "揚聲器靈敏度"},
                 {"扬声器灵敏度不能为空请重新输入!", "揚聲器靈敏度不能為空請重新輸入!",
                     "揚聲器靈敏度不能為空請重新輸入!"},
                 {"扬声器灵敏度不能为0请重新输入!", "揚聲器靈敏度不能為0請重新輸入!",
                     "揚聲器靈敏度不能為0請重新輸入!"}},
                {{"扬声器功率", "揚聲器功率", "揚聲器功率"},
                    {"扬声器功率不能为空请重新输入!", "揚聲器功率不能為空請重新輸入!", "揚聲器功率不能為空請重新輸入!"},
                    {"扬声器功率不能为0请重新输入!", "揚聲器功率不能為0請重新輸入!", "揚聲器功率不能為0請重新輸入!"}}},
            maximumSpl, {{0, "dB"}}, std::nullopt},
        {"SPLDecay",
            {{{"扬声器声压级", "揚聲器聲壓級", "揚聲器聲壓級"},
                 {"扬声器声压级不能为空，请重新输入！", "揚聲器聲壓級不能為空，請重新輸入！",
                     "揚聲器聲壓級不能為空，請重新輸入！"},
                 {"扬声器声压级不能为0请重新输入！", "揚聲器聲壓級不能為0請重新輸入！",
                     "揚聲器聲壓級不能為0請重新輸入！"}},
                {{"距离值", "距離值", "距離值"},
                    {"距离值不能为空，请重新输入！", "距離值不能為空，請重新輸入！", "距離值不能為空，請重新輸入！"},
                    {"距离值不能为0请重新输入！", "距離值不能為0請重新輸入！", "距離值不能為0請重新輸入！"}}},
            splDecay, {{1, "dB"}}, 1},
        {"dBu",
            {{{"电压值", "電壓值", "電壓值"},
                {"电压值不能为空，请重新输入！", "電壓值不能為空，請重新輸入！", "電壓值不能為空，請重新輸入！"},
                {"电压值不能为0请重新输入！", "電壓值不能為0請重新輸入！", "電壓值不能為0請重新輸入！"}}},
            levels, {{1, "dBu"}, {1, "dBV"}, {1, "dBm"}}, std::nullopt},
        {"yu",
            {kPower, kImpedance,
                {{"放大倍数", "放大倍數", "放大倍數"}, {"放大倍数不能为空", "放大倍數不能為空", "放大倍數不能為空"},
                    {"放大倍数不能为0", "放大倍數不能為0", "放大倍數不能為0"}}},
            limiterThreshold, {{2, "dBu"}}, std::nullopt},
        {"power", {kVoltage, kImpedance}, findPower, {{1, "W"}}, std::nullopt},
        {"v", {kPower, kImpedance}, findVoltage, {{1, "V"}}, std::nullopt},
        {"I", {kPower, kVoltage}, findCurrent, {{2, "A"}}, std::nullopt},
    };
    return all;
}

const Calculation *findCalculation(std::string_view command)
{
    for (const Calculation &c : calculations())
        if (c.command == command)
            return &c;
    return nullptr;
}

Outcome run(const Calculation &calculation, const std::vector<std::string> &texts, Form form)
{
    const auto refuse = [](std::string_view message) {
        Outcome o;
        o.refusal = std::string(message);
        return o;
    };

    std::vector<double> values;
    for (std::size_t i = 0; i < calculation.fields.size(); ++i) {
        const Field &field = calculation.fields[i];
        const FieldValue read = readField(i < texts.size() ? texts[i] : std::string());
        switch (read.status) {
        case FieldValue::Status::Empty:
            return refuse(field.emptyMessage.in(form));
        case FieldValue::Status::Invalid:
            return refuse(invalidMessage(field, form));
        case FieldValue::Status::TooLarge:
            return refuse(kOutOfRange.in(form));
        case FieldValue::Status::Ok:
            break;
        }
        if (read.value == 0)
            return refuse(field.zeroMessage.in(form));
        values.push_back(read.value);
    }

    const Raw raw = calculation.formula(values);
    if (raw.status == Status::NotReal)
        return refuse(kNotReal.in(form));
    if (raw.status == Status::OutOfRange)
        return refuse(kOutOfRange.in(form));

    Outcome outcome;
    for (std::size_t i = 0; i < calculation.results.size(); ++i) {
        const ResultFormat &format = calculation.results[i];
        const double rounded = std::isfinite(raw.values[i]) ? round(raw.values[i], format.places) : raw.values[i];
        if (!std::isfinite(rounded))
            return refuse(kOutOfRange.in(form));
        outcome.captions.push_back(resultText(rounded, format.unit));
    }
    if (calculation.echoField)
        outcome.echo = oneLine(texts[*calculation.echoField]) + kDistanceUnitWords.in(form);
    return outcome;
}

} // namespace calc
