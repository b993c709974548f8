/*
 * Maps each status number of a script run to fixed words through one switch; a number without a
 * case, such as 2 or 12, reads "unknown", so a newly added status needs its own case here.
 */
#include "script/script_status.h"

#include "script/script.h"

namespace px {

const char* ScriptStatusName(int status) {
  switch (status) {
    case kScriptOk: return "ok";
    case kScriptNoText: return "no text";
    case kScriptSyntax: return "syntax";
    case kScriptBadIf: return "bad if";
    case kScriptMissingParen: return "missing parenthesis";
    case kScriptNoUserData: return "no user data";
    case kScriptUnknownName: return "unknown name";
    case kScriptDivisionByZero: return "division by zero";
    case kScriptTooDeep: return "too deep";
    default: return "unknown";
  }
}

}  // namespace px
