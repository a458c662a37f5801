#pragma once
// The month's wage records of one agent, kept between uses of the import tool in "ZCGZXJ.dat": a header line of
// field names and one line per record, every field followed by "|", an empty value written as "NULL".
//
// A value that the bare form cannot carry (a "|", a quotation mark, a line break, leading blanks, or the text NULL
// itself) is written between double quotation marks with its own double marks doubled, so that a remark never
// shifts the money fields after it. Files without such values read as they always did.
//
// The file is UTF-8 and starts with a byte-order mark, so that its load never guesses the encoding; a file
// without the mark is read as UTF-8 when it is valid UTF-8 and as GBK (older files) otherwise.

#include <string>
#include <string_view>
#include <vector>

namespace zov {

inline constexpr const char* SLBNullValue = "NULL";

// One line without its line break.
std::string DataFileLine(const std::vector<std::string>& Fields);
// The fields of each line of a data file's text: the bare marker NULL gives an empty field, a quoted field its
// text. Blanks before a field are skipped and an empty bare field yields nothing, as older files expect.
std::vector<std::vector<std::string>> ReadDataFileLines(std::string_view Text);

} // namespace zov
