#include "services/fortune_text.h"

#include <charconv>
#include <unordered_map>

#include "quilvane/cp932.h"
#include "quilvane/utf8.h"

namespace handset {

namespace {

using quilvane::AppendUtf8;
using quilvane::NextChar;

std::uint32_t CodeUnitTerm(char32_t c) {
    std::string one;
    AppendUtf8(one, c);
    const std::string bytes = quilvane::ToCp932(one);
    const auto b = [&bytes](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    if (bytes.size() >= 2) return b(0) * 256 + b(1);
    if (bytes.size() == 1) return b(0) * 256;
    return static_cast<std::uint32_t>('?') * 256;
}

const std::unordered_map<char32_t, std::string_view>& HalfWidthKana() {
    static const std::unordered_map<char32_t, std::string_view> table{
        {U'ァ', "ｧ"},  {U'ア', "ｱ"},  {U'ィ', "ｨ"},  {U'イ', "ｲ"},  {U'ゥ', "ｩ"},  {U'ウ', "ｳ"},  {U'ェ', "ｪ"},
        {U'エ', "ｴ"},  {U'ォ', "ｫ"},  {U'オ', "ｵ"},  {U'カ', "ｶ"},  {U'ガ', "ｶﾞ"}, {U'キ', "ｷ"},  {U'ギ', "ｷﾞ"},
        {U'ク', "ｸ"},  {U'グ', "ｸﾞ"}, {U'ケ', "ｹ"},  {U'ゲ', "ｹﾞ"}, {U'コ', "ｺ"},  {U'ゴ', "ｺﾞ"}, {U'サ', "ｻ"},
        {U'ザ', "ｻﾞ"}, {U'シ', "ｼ"},  {U'ジ', "ｼﾞ"}, {U'ス', "ｽ"},  {U'ズ', "ｽﾞ"}, {U'セ', "ｾ"},  {U'ゼ', "ｾﾞ"},
        {U'ソ', "ｿ"},  {U'ゾ', "ｿﾞ"}, {U'タ', "ﾀ"},  {U'ダ', "ﾀﾞ"}, {U'チ', "ﾁ"},  {U'ヂ', "ﾁﾞ"}, {U'ッ', "ｯ"},
        {U'ツ', "ﾂ"},  {U'ヅ', "ﾂﾞ"}, {U'テ', "ﾃ"},  {U'デ', "ﾃﾞ"}, {U'ト', "ﾄ"},  {U'ド', "ﾄﾞ"}, {U'ナ', "ﾅ"},
        {U'ニ', "ﾆ"},  {U'ヌ', "ﾇ"},  {U'ネ', "ﾈ"},  {U'ノ', "ﾉ"},  {U'ハ', "ﾊ"},  {U'バ', "ﾊﾞ"}, {U'パ', "ﾊﾟ"},
        {U'ヒ', "ﾋ"},  {U'ビ', "ﾋﾞ"}, {U'ピ', "ﾋﾟ"}, {U'フ', "ﾌ"},  {U'ブ', "ﾌﾞ"}, {U'プ', "ﾌﾟ"}, {U'ヘ', "ﾍ"},
        {U'ベ', "ﾍﾞ"}, {U'ペ', "ﾍﾟ"}, {U'ホ', "ﾎ"},  {U'ボ', "ﾎﾞ"}, {U'ポ', "ﾎﾟ"}, {U'マ', "ﾏ"},  {U'ミ', "ﾐ"},
        {U'ム', "ﾑ"},  {U'メ', "ﾒ"},  {U'モ', "ﾓ"},  {U'ャ', "ｬ"},  {U'ヤ', "ﾔ"},  {U'ュ', "ｭ"},  {U'ユ', "ﾕ"},
        {U'ョ', "ｮ"},  {U'ヨ', "ﾖ"},  {U'ラ', "ﾗ"},  {U'リ', "ﾘ"},  {U'ル', "ﾙ"},  {U'レ', "ﾚ"},  {U'ロ', "ﾛ"},
        {U'ワ', "ﾜ"},  {U'ヲ', "ｦ"},  {U'ン', "ﾝ"},  {U'ヴ', "ｳﾞ"}, {U'、', "､"},  {U'。', "｡"},  {U'「', "｢"},
        {U'」', "｣"},  {U'・', "･"},  {U'ー', "ｰ"},  {U'゛', "ﾞ"},  {U'゜', "ﾟ"},
    };
    return table;
}

struct ZodiacRange {
    int from, to;
    const char* sign;
};

constexpr ZodiacRange kZodiac[] = {
    {121, 218, "みずがめ座"},  {219, 320, "うお座"},     {321, 420, "おひつじ座"}, {421, 521, "おうし座"},
    {522, 621, "ふたご座"},    {622, 722, "かに座"},     {723, 822, "しし座"},     {823, 923, "おとめ座"},
    {924, 1023, "てんびん座"}, {1024, 1122, "さそり座"}, {1123, 1221, "いて座"},
};

// The first k of the six marks; none for k below 1.
std::string Marks(std::int64_t k) {
    std::string marks;
    for (std::int64_t i = 0; i < k && i < 6; ++i) marks += "◎";
    return marks;
}

// Length in UTF-16 code units.
std::size_t FortuneTextLength(std::string_view utf8) { return quilvane::Utf16Length(utf8); }

// Full-width forms that code page 932 holds, mapped to their half-width forms: ASCII letters,
// digits and signs, the ideographic space, the yen sign, katakana (voiced ones as base plus
// sound mark) and the Japanese punctuation. Everything else stays.
std::string ToHalfWidth(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto& kana = HalfWidthKana();
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextChar(utf8, i);
        if (c >= 0xFF01 && c <= 0xFF5E) {
            AppendUtf8(out, c - 0xFF01 + 0x21);
        } else if (c == 0x3000) {
            out += ' ';
        } else if (c == 0xFFE5) {
            out += '\\';  // the code page's single-byte 0x5C, shown as a yen sign
        } else if (const auto it = kana.find(c); it != kana.end()) {
            out += it->second;
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

std::int32_t FortuneChecksum(std::string_view utf8) {
    std::uint32_t sum = 0;  // unsigned, so the 32-bit wrap is well defined
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextChar(utf8, i);
        if (c >= 0x10000) {
            sum += 2 * CodeUnitTerm(U'?');  // each surrogate half is the default character
        } else {
            sum += CodeUnitTerm(c);
        }
    }
    return static_cast<std::int32_t>(sum);
}

std::string TrimBlanks(std::string_view utf8) {
    std::size_t begin = 0;
    std::size_t end = utf8.size();
    while (begin < end && static_cast<unsigned char>(utf8[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(utf8[end - 1]) <= 0x20) --end;
    return std::string(utf8.substr(begin, end - begin));
}

std::string BirthdayPart(std::string_view typed) {
    // The field is mapped in its code page 932 form, so a character that the code page stores
    // as a full-width form (U+2212 as "－", U+301C as "～") is narrowed like that form.
    const std::string text = "00" + TrimBlanks(ToHalfWidth(quilvane::FromCp932(quilvane::ToCp932(typed))));
    // Cut by characters, not bytes, so a typed kanji is never split.
    std::size_t starts[2] = {0, 0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        starts[count % 2] = i;
        ++count;
        NextChar(text, i);
    }
    return text.substr(starts[count % 2]);
}

int MonthDayNumber(const std::string& month, const std::string& day) {
    const std::string text = month + day;
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return negative ? -value : value;
}

const char* ZodiacSign(int monthDay) {
    for (const ZodiacRange& range : kZodiac)
        if (monthDay >= range.from && monthDay <= range.to) return range.sign;
    return "やぎ座";
}

std::string CompatibilityRows(const std::string& first, const std::string& second) {
    const std::string joined = first + second;
    const std::int64_t s = FortuneChecksum(joined);
    const std::int64_t length = static_cast<std::int64_t>(FortuneTextLength(joined));
    const char* tail = "</font></td></tr>";
    std::string rows;
    rows += "<tr><td width=\"120\">出会いの可能性：</td><td><font color=\"#ff1111\">" + Marks(s % 5 + 1) + tail;
    rows += "<tr><td>デート運\u3000：</td><td><font color=\"#ff1111\">" + Marks((length + s) % 5 + 1) + tail;
    rows += "<tr><td>二人の相性：</td><td><font color=\"#ff1111\">" + Marks((2 * length + s) % 5 + 1) + tail;
    return rows;
}

}  // namespace handset
