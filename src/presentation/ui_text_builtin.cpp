#include "presentation/ui_text_builtin.h"

#include <map>

namespace px {
namespace {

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
    u"2037;Video override\n";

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
    u"2037;Video \u00FCberschreiben\n";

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
    "2037;Video override\r\n";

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

const std::string* FindBuiltInUITextTable(std::u16string_view name) {
  static const std::map<std::u16string, std::string, std::less<>> tables = {
      {u"L09", Utf16LeBytes(kEnglish)},
      {u"L07", Utf16LeBytes(kGerman)},
      {u"L01", std::string(kArabic)},
  };
  auto found = tables.find(name);
  return found == tables.end() ? nullptr : &found->second;
}

}  // namespace px
