#include "platform/transliteration.h"

#include "base/cp1252.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#error "transliteration: fill in a converter of the Windows API (WideCharToMultiByte with code page 1252, best fit)"
#else
#include <clocale>
#include <iconv.h>
#include <locale.h>
#endif

namespace zeb {

std::string utf8_to_cp1252_transliterated(std::string_view utf8)
{
    // Plain ASCII, most texts, is its own Windows-1252.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    // Transliteration follows the character type of the locale in use; the
    // UTF-8 variant of C has the tables, whatever the user's locale is.
    const locale_t utf8_locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t previous = utf8_locale ? ::uselocale(utf8_locale) : static_cast<locale_t>(nullptr);
    std::string out;
    const iconv_t converter = ::iconv_open("WINDOWS-1252//TRANSLIT", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv's failure value
        out = utf8_to_cp1252(utf8);
    } else {
        std::string input(utf8);
        char* in = input.data();
        std::size_t in_left = input.size();
        std::string buffer(input.size() * 4 + 16, '\0');
        char* to = buffer.data();
        std::size_t out_left = buffer.size();
        while (in_left > 0) {
            if (::iconv(converter, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) {
                if (errno != EILSEQ && errno != EINVAL)
                    break;
                // A byte that is no UTF-8 at all: a "?" for it.
                if (out_left == 0)
                    break;
                *to++ = '?';
                --out_left;
                ++in;
                --in_left;
            }
        }
        buffer.resize(buffer.size() - out_left);
        out = std::move(buffer);
        ::iconv_close(converter);
    }
    if (utf8_locale) {
        ::uselocale(previous);
        ::freelocale(utf8_locale);
    }
    return out;
}

}  // namespace zeb
