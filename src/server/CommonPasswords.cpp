// Passwords that whoever guesses tries first: the most used ones of 8 characters or more, keyboard
// rows and counts, and the game's own name. Shorter ones are refused for their length already.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "server/PasswordPolicy.hpp"
#include "server/Store.hpp"

namespace server {
namespace {

constexpr auto kCommon = std::to_array<std::string_view>({
    "password",     "12345678",    "123456789",    "1234567890", "0123456789", "01234567",
    "12345679",     "87654321",    "987654321",    "9876543210", "0987654321", "11111111",
    "1111111111",   "00000000",    "22222222",     "55555555",   "66666666",   "77777777",
    "88888888",     "99999999",    "12341234",     "12344321",   "11223344",   "123123123",
    "123321123",    "147258369",   "123654789",    "741852963",  "qwertyui",   "qwertyuiop",
    "qwerty12",     "qwerty123",   "qwerty1234",   "qwer1234",   "1234qwer",   "qwerqwer",
    "1q2w3e4r",     "1q2w3e4r5t",  "q1w2e3r4",     "q1w2e3r4t5", "1qaz2wsx",   "zaq12wsx",
    "qazwsxedc",    "12qwaszx",    "asdfghjk",     "asdfghjkl",  "asdf1234",   "asdfasdf",
    "zxcvbnm1",     "zxcvbnm123",  "a1234567",     "a1b2c3d4",   "aa123456",   "abcd1234",
    "1234abcd",     "abc12345",    "abcdefgh",     "abcdefg1",   "password1",  "password2",
    "password12",   "password123", "password1234", "passw0rd",   "p@ssw0rd",   "p@ssword",
    "pa$$word",     "iloveyou",    "iloveyou1",    "iloveyou2",  "lovelove",   "loveyou1",
    "sweetheart",   "butterfly",   "chocolate",    "princess",   "princess1",  "sunshine",
    "sunshine1",    "football",    "football1",    "baseball",   "baseball1",  "basketball",
    "welcome1",     "welcome123",  "letmein1",     "letmein123", "trustno1",   "superman",
    "starwars",     "whatever",    "whatever1",    "freedom1",   "michael1",   "jennifer",
    "jordan23",     "computer",    "internet",     "midnight",   "mustang1",   "shadow12",
    "master12",     "dragon12",    "monkey12",     "charlie1",   "corvette",   "cheese12",
    "samsung1",     "samsung123",  "google123",    "changeme",   "default1",   "administrator",
    "admin123",     "admin1234",   "hello123",     "hellohello", "1234512345", "5201314520",
    "woaini1314",   "gksrmf12",    "dkssudgktpdy", "qwe123qwe",  "qweasdzxc",  "123qweasd",
    "123qweasdzxc", "!qaz2wsx",    "iloveu123",    "blahblah",   "logitech",   "nintendo",
    "pokemon1",     "playstation", "minecraft",    "fortnite",   "spaceship",  "orbalune",
    "orbalune1",    "orbalune123", "galaxy123",    "starship",
});

}  // namespace

bool IsCommonPassword(std::string_view password) {
  const std::string key = Store::NameKey(password);
  return std::find(kCommon.begin(), kCommon.end(), key) != kCommon.end();
}

}  // namespace server
