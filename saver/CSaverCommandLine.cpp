// The screen-saver switches: "/c" configure, "/p N" preview into window N, "/a N" change the
// password for window N, "/s" (or nothing, or any other letter) run, "/t" and "/m" nothing.
// "-" may stand for "/", the letter may be either case, and N is the first run of digits after
// the letter, whatever stands between.
#include <saver/CSaver.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The rest of the line after the program path, quoted or not.
const char* SkipProgramPath(const char* line)
{
    if (*line == '"') {
        const char* close = std::strchr(line + 1, '"');
        return close ? close + 1 : line + std::strlen(line);
    }
    const char* blank = std::strchr(line, ' ');
    return blank ? blank + 1 : line + std::strlen(line);
}

// The value of the first run of digits in text, or 0 without one.
std::int32_t FirstNumber(const char* text)
{
    while (*text && !std::isdigit(static_cast<unsigned char>(*text)))
        ++text;
    return *text ? static_cast<std::int32_t>(std::atol(text)) : 0;
}

} // namespace

SaverMode CSaver::ParseCommandLine(const char* commandLine)
{
    windowNumber = 0;
    const char* rest = SkipProgramPath(commandLine);
    const char* switchChar = std::strpbrk(rest, "/-");
    if (!switchChar)
        return SAVER_RUN;

    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(switchChar[1])));
    switch (letter) {
    case 'c':
        windowNumber = FirstNumber(switchChar + 2);
        return SAVER_CONFIGURE;
    case 'p':
        windowNumber = FirstNumber(switchChar + 2);
        return SAVER_PREVIEW;
    case 'a':
        windowNumber = FirstNumber(switchChar + 2);
        return SAVER_CHANGE_PASSWORD;
    case 't':
        return SAVER_T;
    case 'm':
        return SAVER_M;
    default:
        return SAVER_RUN;
    }
}
