#include "entry_reader.h"

#include "rules.h"

namespace {

// White space and digits as the "C" locale has them, which the program never
// leaves: the space and the five control bytes from tab to carriage return,
// and the ten digits.
bool isWhiteSpace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// The rest of a refused line is dropped. A line cut short by the end of the
// input is still refused, but a failed read ends the match there.
int refuseRestOfLine(Input& in, int last)
{
    while (last != '\n' && last != EOF) {
        last = readByte(in);
    }
    return in.error != 0 ? noEntry : refusedEntry;
}

}  // namespace

// The digits are read one at a time and the value stops growing once it is
// out of range, so that no length of number can overflow it.
int readEntry(Input& in)
{
    int c = readByte(in);
    while (isWhiteSpace(c)) {
        c = readByte(in);
    }
    if (c == EOF) {
        return noEntry;
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = readByte(in);
    }
    if (!isDigit(c)) {
        return refuseRestOfLine(in, c);
    }
    int value = 0;
    for (; isDigit(c); c = readByte(in)) {
        if (value <= lastEntry) {
            value = value * 10 + (c - '0');
        }
    }
    // A failed read may have cut the number short, so it is not played.
    if (in.error != 0) {
        return noEntry;
    }
    // c is now the character behind the number, already read and so discarded.
    if (negative || value < firstEntry || value > lastEntry) {
        return refuseRestOfLine(in, c);
    }
    return value;
}
