#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace zelvora::grid::xlsx {

// The files inside a workbook with one sheet, "xl/worksheets/sheet1.xml",
// around that sheet: the same files, in the same words, that libxlsxwriter writes for
// such a workbook, so Excel and LibreOffice read ours as they read its.

// Cell styles ("s" of a cell); NumberStyle + i is the i-th number format.
enum Style
{
    Plain = 0,
    Header = 1, // the grid's header: bold white Arial on its dark slate
    Date = 2,
    Wrap = 3, // several lines, top aligned
    NumberStyle = 4,
};

extern const char *const DateFormat; // Excel's spelling

std::string contentTypes();
std::string packageRelations();
std::string workbookRelations();
std::string workbook();
std::string appProperties();
std::string coreProperties(); // created and modified now
std::string theme();
std::string styles(const std::vector<QString> &numberFormats);

// Text as a cell's content: markup escaped, and the control characters XML
// cannot carry written the way Excel reads them back (_x0001_).
void appendText(std::string &out, std::string_view utf8);
// Text as an attribute's value.
void appendAttribute(std::string &out, std::string_view utf8);
// Whether the text starts or ends with white space, which a cell keeps only
// when it says so (xml:space="preserve").
bool needsPreserve(std::string_view utf8);

} // namespace zelvora::grid::xlsx
