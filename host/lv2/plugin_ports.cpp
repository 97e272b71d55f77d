/*
 * Builds port symbols from the parameter table's names alone, so every caller gets the same symbol
 * for an index.
 */
#include "lv2/plugin_ports.h"

#include <cctype>

std::string parameterSymbol(int index) {
    std::string symbol;
    bool gap = false;
    for (const char c : parameterInfo(index).name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            // Written only once another letter or digit follows, so separators at either end leave
            // no underscore.
            if (gap && !symbol.empty()) {
                symbol.push_back('_');
            }
            symbol.push_back(static_cast<char>(std::tolower(byte)));
            gap = false;
        } else {
            gap = true;
        }
    }
    // A symbol may not start with a digit, nor be empty.
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol.front()))) {
        // For index 7, a name "2nd" gives p7_2nd and a name without letters or digits gives p7.
        symbol = "p" + std::to_string(index) + (symbol.empty() ? "" : "_" + symbol);
    }
    return symbol;
}
