/*
 * Produces, as strings, the fixed XML parts of a spreadsheet package with one sheet, plus the
 * escaping helpers used for the sheet's own text and attributes. The parts find one another
 * through relationship ids: the package relations point to the workbook and the two property
 * parts, the workbook reaches its sheet, theme and styles through workbookRelations, and
 * contentTypes gives a type to each part. styles lays out its cell formats so that a Style value
 * is an index into cellXfs, and NumberStyle + i picks the caller's i-th number format. Each
 * function returns a complete document and keeps no state, so they can be called in any order.
 */
#include "grid/xlsxdosyalari.h"

#include <QDateTime>

#include <xlsxwriter/theme.h>

#include <cstdio>
#include <cstdlib>

namespace zelvora::grid::xlsx {

namespace {

const char *const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char *const RelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char *const DocumentRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Builds one Relationship element with the id written as rId<id>. The target is inserted without
// escaping, so callers pass plain part paths such as the literals used below.
std::string relationship(int id, const std::string &type, const char *target)
{
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + type + "\" Target=\"" + target +
           "\"/>";
}

} // namespace

const char *const DateFormat = "dd.mm.yyyy hh:mm";

// Parts not named in an Override fall back to the Default entries, which give a type by extension
// (.rels and .xml). Every part that the other functions here produce is listed by path.
std::string contentTypes()
{
    const std::string office = "application/vnd.openxmlformats-officedocument.";
    std::string x = Declaration;
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // Appends one Override element for a part path. It captures x by reference, so calls add to
    // the document in order, before the closing tag below.
    const auto override = [&](const char *part, const std::string &type) {
        x += "<Override PartName=\"";
        x += part;
        x += "\" ContentType=\"" + type + "\"/>";
    };
    override("/docProps/app.xml", office + "extended-properties+xml");
    override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    override("/xl/styles.xml", office + "spreadsheetml.styles+xml");
    override("/xl/theme/theme1.xml", office + "theme+xml");
    override("/xl/workbook.xml", office + "spreadsheetml.sheet.main+xml");
    override("/xl/worksheets/sheet1.xml", office + "spreadsheetml.worksheet+xml");
    x += "</Types>";
    return x;
}

// Root relations of the package. The workbook is rId1 here, and the core and app property parts
// are rId2 and rId3, matching the paths declared in contentTypes.
std::string packageRelations()
{
    const std::string document = std::string(DocumentRelationships);
    std::string x = Declaration;
    x += std::string("<Relationships xmlns=\"") + RelationshipsNs + "\">";
    x += relationship(1, document + "/officeDocument", "xl/workbook.xml");
    x += relationship(2, std::string(RelationshipsNs) + "/metadata/core-properties", "docProps/core.xml");
    x += relationship(3, document + "/extended-properties", "docProps/app.xml");
    x += "</Relationships>";
    return x;
}

// Ids are local to this relations part. The workbook's sheet element refers to rId1, so id 1 must
// stay the worksheet target.
std::string workbookRelations()
{
    const std::string document = std::string(DocumentRelationships);
    std::string x = Declaration;
    x += std::string("<Relationships xmlns=\"") + RelationshipsNs + "\">";
    x += relationship(1, document + "/worksheet", "worksheets/sheet1.xml");
    x += relationship(2, document + "/theme", "theme/theme1.xml");
    x += relationship(3, document + "/styles", "styles.xml");
    x += "</Relationships>";
    return x;
}

// The single sheet element names Sheet1 and points through r:id rId1, which workbookRelations
// resolves to worksheets/sheet1.xml. fullCalcOnLoad asks the reader to recalculate on opening.
std::string workbook()
{
    std::string x = Declaration;
    x += std::string("<workbook xmlns=\"") + MainNs + "\" xmlns:r=\"" + DocumentRelationships + "\">";
    x += "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
         "<workbookPr defaultThemeVersion=\"124226\"/>"
         "<bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" "
         "windowHeight=\"9660\"/></bookViews>"
         "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
         "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    return x;
}

// Fixed extended properties describing one worksheet titled Sheet1, the same name that workbook()
// gives the sheet.
std::string appProperties()
{
    std::string x = Declaration;
    x +=
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
        "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
        "</vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
        "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>Sheet1</vt:lpstr></vt:vector>"
        "</TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
        "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";
    return x;
}

// Both timestamps use the same UTC instant, formatted with a trailing Z as the W3CDTF type
// requires. The creator and last-modified-by fields are left empty.
std::string coreProperties()
{
    // Taken once, so created and modified are always equal.
    const std::string now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    std::string x = Declaration;
    x += "<cp:coreProperties "
         "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>";
    x += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + now + "</dcterms:created>";
    x += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now + "</dcterms:modified>";
    x += "</cp:coreProperties>";
    return x;
}

std::string theme()
{
    // Excel's own default theme, as libxlsxwriter carries it.
    char *buffer = nullptr;
    size_t size = 0;
    // open_memstream grows buffer as text is written. buffer and size are only final after the
    // stream is flushed or closed, which is why the copy comes after fclose. If the stream cannot
    // be made, an empty string is returned.
    FILE *stream = open_memstream(&buffer, &size);
    if (!stream)
        return std::string();
    lxw_theme *t = lxw_theme_new();
    if (t) {
        // The theme writes into our memory stream. The pointer is cleared before the theme is
        // freed, because the stream is closed here by fclose and not by the theme.
        t->file = stream;
        lxw_theme_assemble_xml_file(t);
        t->file = nullptr;
        lxw_theme_free(t);
    }
    std::fclose(stream);
    // buffer holds exactly size bytes, so the string is built with an explicit length and the
    // buffer is then released with free.
    std::string x(buffer, size);
    std::free(buffer);
    return x;
}

// Example with two number formats: numFmts count is 3 (ids 164, 165 and 166), cellXfs count is 4 +
// 2 = 6, and style 5 (NumberStyle + 1) uses numFmt 166.
std::string styles(const std::vector<QString> &numberFormats)
{
    // Custom number formats are numbered from 164; the date's comes first.
    std::string x = Declaration;
    x += std::string("<styleSheet xmlns=\"") + MainNs + "\">";
    // The +1 counts the date format, which is always written first as 164.
    x += "<numFmts count=\"" + std::to_string(numberFormats.size() + 1) + "\">";
    x += "<numFmt numFmtId=\"164\" formatCode=\"";
    appendAttribute(x, DateFormat);
    x += "\"/>";
    for (size_t i = 0; i < numberFormats.size(); ++i) {
        x += "<numFmt numFmtId=\"" + std::to_string(165 + i) + "\" formatCode=\"";
        appendAttribute(x, numberFormats[i].toStdString());
        x += "\"/>";
    }
    x += "</numFmts>";
    x += "<fonts count=\"2\">"
         "<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/>"
         "<scheme val=\"minor\"/></font>"
         "<font><b/><sz val=\"10\"/><color rgb=\"FFFFFFFF\"/><name val=\"Arial\"/><family val=\"2\"/></font>"
         "</fonts>"
         "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill>"
         "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF3D414A\"/><bgColor indexed=\"64\"/>"
         "</patternFill></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs>";
    // The four fixed xf entries below sit at Plain, Header, Date and Wrap, in that order, so
    // NumberStyle (4) is the first entry added by the loop after them. Reordering them would shift
    // every Style value.
    x += "<cellXfs count=\"" + std::to_string(NumberStyle + numberFormats.size()) + "\">";
    x += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
         "applyFill=\"1\" "
         "applyAlignment=\"1\"><alignment vertical=\"center\"/></xf>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
         "<alignment vertical=\"top\" wrapText=\"1\"/></xf>";
    for (size_t i = 0; i < numberFormats.size(); ++i)
        x += "<xf numFmtId=\"" + std::to_string(165 + i) +
             "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    x += "</cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"0\"/>"
         "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
         "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    return x;
}

// Copies the text in runs: bytes that need no escaping are collected and appended in one go when
// the next escaped byte or the end is reached. Double quotes stay as they are, since this text is
// element content.
void appendText(std::string &out, std::string_view utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    const char *run = p;
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes kept as they are: every byte above '>' (which includes all bytes of multi-byte
        // UTF-8 characters), printable ASCII other than &, < and >, plus tab and newline. Carriage
        // return and other control bytes are escaped.
        if (c > '>' || (c >= 0x20 && c != '&' && c != '<' && c != '>') || c == '\t' || c == '\n')
            continue;
        out.append(run, size_t(p - run));
        run = p + 1;
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            // A control byte becomes _x00HH_ in uppercase hex. For example 0x1F gives hex[1] = '1'
            // and hex[15] = 'F', so the output is "_x001F_".
            out += "_x00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            out += '_';
        }
    }
    out.append(run, size_t(end - run));
}

// Escapes the four characters that break a double-quoted attribute value: &, <, > and ". Every
// other byte, including control bytes, is copied unchanged.
void appendAttribute(std::string &out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// Only the first and last characters are checked. For example " a" and "a\n" give true, "a b"
// gives false, and an empty string gives false.
bool needsPreserve(std::string_view utf8)
{
    // Counts space and the ASCII range from tab to carriage return (tab, newline, vertical tab,
    // form feed, carriage return) as white space.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return !utf8.empty() && (space(utf8.front()) || space(utf8.back()));
}

} // namespace zelvora::grid::xlsx
