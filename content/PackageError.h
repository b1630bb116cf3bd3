#pragma once
// Why a content package was refused: the file, the symbol and what is wrong,
// as one line for the learner's terminal.

#include <stdexcept>
#include <string>

namespace content {

class PackageError : public std::runtime_error {
public:
    PackageError(std::string file, std::string symbol, std::string what)
        : std::runtime_error(compose(file, symbol, what)),
          file_(std::move(file)),
          symbol_(std::move(symbol)),
          what_(std::move(what)) {}

    const std::string& file() const { return file_; }
    const std::string& symbol() const { return symbol_; }
    const std::string& problem() const { return what_; }

private:
    static std::string compose(const std::string& file, const std::string& symbol, const std::string& what) {
        std::string line = file;
        if (!symbol.empty()) line += ": symbol '" + symbol + "'";
        return line + ": " + what;
    }
    std::string file_, symbol_, what_;
};

}  // namespace content
