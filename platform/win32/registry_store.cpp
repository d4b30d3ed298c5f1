/*
 * Turns a hive's text into maps and back. Parsing takes each line's first word as its kind and
 * files value lines under the key line before them; formatting walks the maps and writes the same
 * two kinds of line. ReadToken undoes Quote for one text and ParseValue undoes FormatValue for one
 * value, so a change to one side of a pair needs the other changed with it. No state is kept
 * between calls.
 */
#include "registry_store.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace win32 {
namespace {

// Bytes outside printable ASCII become \x and two hex digits, so a newline in a name turns into
// \x0A and cannot split the line that getline reads back.
std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    // Unsigned, so that byte 0xE9 prints as E9; a negative char would print widened, as FFFFFFE9.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + '"';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one token: a quoted text or a bare word; false at the end or on a broken quote.
bool ReadToken(const std::string& line, std::size_t& at, std::string& token)
{
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at >= line.size())
        return false;
    token.clear();
    if (line[at] != '"') {
        while (at < line.size() && line[at] != ' ')
            token += line[at++];
        return true;
    }
    // Inside quotes a backslash takes the next character as it stands, except x, which needs two
    // hex digits: \x41 gives A. On success `at` ends just past the closing quote, ready for the
    // next token.
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c != '\\') {
            token += c;
            continue;
        }
        if (++at >= line.size())
            return false;
        if (line[at] == 'x') {
            if (at + 2 >= line.size())
                return false;
            int high = HexDigit(line[at + 1]);
            int low = HexDigit(line[at + 2]);
            if (high < 0 || low < 0)
                return false;
            token += static_cast<char>(high * 16 + low);
            at += 2;
        } else {
            token += line[at];
        }
    }
    return false;
}

// The limit is tested after each digit, so with the 32-bit limits passed here the product stays
// far below what 64 bits hold: 4294967296 is refused at its last digit.
bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit)
            return false;
    }
    return true;
}

bool ParseHex(const std::string& text, std::vector<BYTE>& bytes)
{
    // "-" stands for no bytes at all.
    if (text == "-")
        return true;
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return true;
}

// Starts just past the word "value". On failure `value` may be half filled, so the caller must not
// store it.
bool ParseValue(const std::string& line, std::size_t at, RegistryValue& value)
{
    std::string kind;
    std::string data;
    if (!ReadToken(line, at, value.name) || !ReadToken(line, at, kind))
        return false;
    if (kind == "sz") {
        if (!ReadToken(line, at, data))
            return false;
        value.type = REG_SZ;
        value.data.assign(data.begin(), data.end());
        // The stored data includes the closing NUL, which the text form leaves out; FormatValue
        // takes it off again.
        value.data.push_back(0);
    } else if (kind == "dword") {
        unsigned long long number;
        if (!ReadToken(line, at, data) || !ParseNumber(data, 0xFFFFFFFFull, number))
            return false;
        value.type = REG_DWORD;
        // Lowest byte first: 258 is stored as 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    } else if (kind == "hex") {
        unsigned long long type;
        if (!ReadToken(line, at, data) || !ParseNumber(data, 0xFFFFFFFFull, type) || !ReadToken(line, at, data) ||
            !ParseHex(data, value.data))
            return false;
        value.type = static_cast<DWORD>(type);
    } else {
        return false;
    }
    std::string rest;
    return !ReadToken(line, at, rest);
}

std::string FormatValue(const RegistryValue& value)
{
    std::string line = "value " + Quote(value.name) + ' ';
    const auto& d = value.data;
    // The sz form is for text with exactly one NUL, at the end. Other REG_SZ data, empty or with a
    // NUL inside, goes out as hex so that no byte is lost.
    bool plainText = value.type == REG_SZ && !d.empty() && d.back() == 0;
    for (std::size_t i = 0; plainText && i + 1 < d.size(); ++i)
        plainText = d[i] != 0;
    if (plainText)
        return line + "sz " + Quote(std::string(d.begin(), d.end() - 1));
    // The cast keeps a top byte of 0x80 or more from being shifted into the sign of an int.
    if (value.type == REG_DWORD && d.size() == 4)
        return line + "dword " + std::to_string(d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<DWORD>(d[3]) << 24));
    std::string hex;
    for (BYTE b : d) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return line + "hex " + std::to_string(value.type) + ' ' + (hex.empty() ? "-" : hex);
}

} // namespace

std::string FoldRegistryName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

RegistryHive ParseRegistryHive(const std::string& text)
{
    RegistryHive hive;
    RegistryKey* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t at = 0;
        std::string word;
        if (!ReadToken(line, at, word))
            continue;
        if (word == "key") {
            std::string path;
            std::string rest;
            // Cleared first, so that values after an unreadable key line are dropped instead of
            // landing under the key before it.
            current = nullptr;
            if (ReadToken(line, at, path) && !ReadToken(line, at, rest)) {
                // A key named twice, even in another case, is one entry: its values add up and the
                // later spelling of the path stays.
                current = &hive[FoldRegistryName(path)];
                current->path = path;
            }
        } else if (word == "value" && current) {
            RegistryValue value;
            // A later value with the same folded name replaces the earlier one.
            if (ParseValue(line, at, value))
                current->values[FoldRegistryName(value.name)] = std::move(value);
        }
    }
    return hive;
}

// Keys and values come out in the order of their folded names but in their own spelling.
std::string FormatRegistryHive(const RegistryHive& hive)
{
    std::string text;
    for (const auto& [folded, key] : hive) {
        text += "key " + Quote(key.path) + '\n';
        for (const auto& [name, value] : key.values)
            text += FormatValue(value) + '\n';
    }
    return text;
}

} // namespace win32
