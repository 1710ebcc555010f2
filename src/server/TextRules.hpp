#pragma once
#include <string_view>

namespace server {

// A control character (C0 with NUL and TAB, DEL, or C1 in UTF-8): no field of the API has a use for
// one, and a NUL would end the text early on its way to a database.
bool HasControlCharacter(std::string_view text);
// Characters, not bytes, of a UTF-8 text.
size_t CountCharacters(std::string_view text);

}  // namespace server
