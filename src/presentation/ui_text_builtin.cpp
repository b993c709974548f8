/*
 * Keeps the compiled-in text tables as literals and hands them out by table name as raw bytes,
 * just as if they had been read from a file. The two char16_t literals are turned into
 * little-endian bytes on the first lookup, while the Arabic one is already 8-bit. The parser in
 * ui_text.cpp then tells the formats apart by the first two bytes. The three tables carry the same
 * ids, so a text added to one needs a line in the others as well.
 */
#include "presentation/ui_text_builtin.h"

#include <map>

namespace px {
namespace {

// The first line has to stay first and begin with "1". Its leading unit marks the data as UTF-16
// and is then skipped, which leaves ";english" with no id. If "2;Cancel" came first, the data
// would be taken for 8-bit text. Placeholders such as %i and %s must keep their number, type and
// order in each language, because the code that fills them in does not know which table a text
// came from.
constexpr char16_t kEnglish[] =
    u"1;english\n"
    u"2;Cancel\n"
    u"1800;Error\n"
    u"1801;Too few options selected!\n"
    u"1802;Too few checkboxes selected!\n"
    u"1803;Too many checkboxes selected!\n"
    u"1804;Input Required\n"
    u"1805;Too long for input\n"
    u"1806;Incorrect input\n"
    u"1807;undefined element.\n"
    u"2000;Side: %i von %i\n"
    u"2002;Next\n"
    u"2008;Cancel\n"
    u"2009;Back\n"
    u"2017;Start Record\n"
    u"2018;Stop Record\n"
    u"2019;overwrite Record\n"
    u"2020;Start Clock\n"
    u"2021;Stop Clock\n"
    u"2030;Take photo\n"
    u"2031;Cancel\n"
    u"2032;Photo override\n"
    u"2035;Take video\n"
    u"2036;Cancel\n"
    u"2037;Video override\n"
    u"2040;Continue the interrupted interview?\n"
    u"2041;Interrupted interview\n"
    u"2042;The interrupted interview no longer fits this survey (%s). It has been put aside as %s.\n"
    u"2043;The interrupted interview cannot be read (%s). It has been put aside as %s.\n"
    u"2044;The interview cannot be safeguarded against a crash: %s cannot be written. The interview goes on.\n"
    u"2045;The interrupted interview is already in the upload file. Its journal has been put aside as %s.\n";

constexpr char16_t kGerman[] =
    u"1;Deutsch\n"
    u"2;Abbrechen\n"
    u"1800;Fehler\n"
    u"1801;Zu wenig Optionen gew\u00E4hlt!\n"
    u"1802;Zu wenig Checkboxen gew\u00E4hlt!\n"
    u"1803;Zu viele Checkboxen ausgew\u00E4hlt!\n"
    u"1804;Eingabe erforderlich!\n"
    u"1805;Eingabe zu lang!\n"
    u"1806;Eingabe falsch!\n"
    u"1807;Unbekanntes Element.\n"
    u"2000;Seite: %i von %i\n"
    u"2002;N\u00E4chste\n"
    u"2008;Beenden\n"
    u"2009;Zur\u00FCck\n"
    u"2017;Aufnahme starten\n"
    u"2018;Aufnahme beenden\n"
    u"2019;Aufnahme \u00FCberschreiben\n"
    u"2020;Stopuhr starten\n"
    u"2021;Stopuhr stoppen\n"
    u"2030;Foto aufnehmen\n"
    u"2031;Abbrechen\n"
    u"2032;Foto \u00FCberschreiben\n"
    u"2035;Video aufnehmen\n"
    u"2036;Abbrechen\n"
    u"2037;Video \u00FCberschreiben\n"
    u"2040;Unterbrochenes Interview fortsetzen?\n"
    u"2041;Unterbrochenes Interview\n"
    u"2042;Das unterbrochene Interview passt nicht mehr zu dieser Umfrage (%s). Es wurde als %s abgelegt.\n"
    u"2043;Das unterbrochene Interview ist nicht lesbar (%s). Es wurde als %s abgelegt.\n"
    u"2044;Das Interview kann nicht gegen einen Absturz gesichert werden: %s ist nicht schreibbar. Das Interview geht weiter.\n"
    u"2045;Das unterbrochene Interview ist bereits in der Upload-Datei. Sein Journal wurde als %s abgelegt.\n";

// The second byte is ";" and not 0, so this table is read as 8-bit text. It holds only ASCII
// characters, which keeps it independent of the device's ANSI code page. The references stay in
// the entries as written and are decoded when a text is fetched for display: "&#1573;" becomes
// U+0625. Parse strips the CR before each line feed.
constexpr char kArabic[] =
    "1;LANG_ARABIC\r\n"
    "2;&#1573;&#1604;&#1594;&#1575;&#1569;\r\n"
    "1800;Error\r\n"
    "1801;Too few options selected!\r\n"
    "1802;Too few checkboxes selected!\r\n"
    "1803;Too many checkboxes selected!\r\n"
    "1804;Input Required\r\n"
    "1805;Too long for input\r\n"
    "1806;Incorrect input\r\n"
    "1807;undefined element.\r\n"
    "2000;&#1575;&#1604;&#1589;&#1601;&#1581;&#1577; %i &#1605;&#1606; %i\r\n"
    "2002;&#1575;&#1604;&#1578;&#1575;&#1604;&#1610;\r\n"
    "2008;&#1573;&#1604;&#1594;&#1575;&#1569;\r\n"
    "2009;Back\r\n"
    "2017;Start Record\r\n"
    "2018;Stop Record\r\n"
    "2019;overwrite Record\r\n"
    "2020;Start Clock\r\n"
    "2021;Stop Clock\r\n"
    "2030;Take photo\r\n"
    "2031;Cancel\r\n"
    "2032;Photo override\r\n"
    "2035;Take video\r\n"
    "2036;Cancel\r\n"
    "2037;Video override\r\n"
    "2040;&#1605;&#1578;&#1575;&#1576;&#1593;&#1577; &#1575;&#1604;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577; &#1575;&#1604;&#1605;&#1606;&#1602;&#1591;&#1593;&#1577;&#1567;\r\n"
    "2041;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577; &#1605;&#1606;&#1602;&#1591;&#1593;&#1577;\r\n"
    "2042;&#1575;&#1604;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577; &#1575;&#1604;&#1605;&#1606;&#1602;&#1591;&#1593;&#1577; &#1604;&#1605; &#1578;&#1593;&#1583; &#1578;&#1591;&#1575;&#1576;&#1602; &#1607;&#1584;&#1575; &#1575;&#1604;&#1575;&#1587;&#1578;&#1576;&#1610;&#1575;&#1606; (%s). &#1578;&#1605; &#1606;&#1602;&#1604;&#1607;&#1575; &#1573;&#1604;&#1609; %s.\r\n"
    "2043;&#1578;&#1593;&#1584;&#1585;&#1578; &#1602;&#1585;&#1575;&#1569;&#1577; &#1575;&#1604;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577; &#1575;&#1604;&#1605;&#1606;&#1602;&#1591;&#1593;&#1577; (%s). &#1578;&#1605; &#1606;&#1602;&#1604;&#1607;&#1575; &#1573;&#1604;&#1609; %s.\r\n"
    "2044;&#1578;&#1593;&#1584;&#1585; &#1578;&#1571;&#1605;&#1610;&#1606; &#1575;&#1604;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577; &#1590;&#1583; &#1575;&#1604;&#1575;&#1606;&#1607;&#1610;&#1575;&#1585;: &#1604;&#1575; &#1610;&#1605;&#1603;&#1606; &#1603;&#1578;&#1575;&#1576;&#1577; %s. &#1578;&#1587;&#1578;&#1605;&#1585; &#1575;&#1604;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577;.\r\n"
    "2045;&#1575;&#1604;&#1605;&#1602;&#1575;&#1576;&#1604;&#1577; &#1575;&#1604;&#1605;&#1606;&#1602;&#1591;&#1593;&#1577; &#1605;&#1581;&#1601;&#1608;&#1592;&#1577; &#1576;&#1575;&#1604;&#1601;&#1593;&#1604; &#1601;&#1610; &#1605;&#1604;&#1601; &#1575;&#1604;&#1578;&#1581;&#1605;&#1610;&#1604;. &#1578;&#1605; &#1606;&#1602;&#1604; &#1587;&#1580;&#1604;&#1607;&#1575; &#1573;&#1604;&#1609; %s.\r\n";

// Writes the low byte first whatever the byte order of the machine: "1" becomes 31 00, the start
// that IsUtf16 looks for, and U+00E4 becomes E4 00.
std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace

// The name must match exactly, including upper case. Null is the normal answer for a language
// without a table, such as u"L0C", and sends the loader on to the file.
const std::string* FindBuiltInUITextTable(std::u16string_view name) {
  // Built once, on the first call, and not changed afterwards, so the returned pointers stay valid
  // while the program runs. std::less<> lets a string view be looked up without making a string of
  // it.
  static const std::map<std::u16string, std::string, std::less<>> tables = {
      {u"L09", Utf16LeBytes(kEnglish)},
      {u"L07", Utf16LeBytes(kGerman)},
      {u"L01", std::string(kArabic)},
  };
  auto found = tables.find(name);
  return found == tables.end() ? nullptr : &found->second;
}

}  // namespace px
