// SPDX-License-Identifier: MIT
// libFuzzer target for the tool's command line. The input is split at NUL
// bytes into arguments after "subrf"; the conformance check is what the
// tool's main would run, and is not run here, so every command line stays
// fast.
//
// Properties, besides no crash and no out-of-bounds read:
// - a command line is either done (exit 0, something on out, nothing on
//   err), refused (exit 2, a message on err, nothing on out), or the check;
// - an argument is accepted as a number only if it is one as a whole;
// - every argument that parses as a number, printed by 'redupif' with its
//   bits, parses back from "bits:" and those bits to the same float.
#include "cli.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MAX_ARGUMENTS = 8;

struct Captured {
    int status;
    bool check;  // the command line asks for the check
    std::string out;
    std::string err;
};

// An in-memory stream, read back once closed.
struct MemoryStream {
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *file = open_memstream(&buffer, &size);
    std::string close() {
        std::fclose(file);
        std::string text(buffer, size);
        std::free(buffer);
        return text;
    }
};

Captured run(std::vector<std::string> args) {
    args.insert(args.begin(), "subrf");
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    MemoryStream out;
    MemoryStream err;
    if (!out.file || !err.file) std::abort();
    const subrf_cli::Outcome outcome = subrf_cli::run(static_cast<int>(args.size()), argv.data(), out.file, err.file);
    return {outcome.status, outcome.check.has_value(), out.close(), err.close()};
}

void require(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

std::uint32_t bits_of(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The bits the tool printed for its input, "redupif X [0xHHHHHHHH] = ...".
std::string printed_input_bits(const std::string &out) {
    const std::size_t open = out.find("[0x");
    require(open != std::string::npos && out.size() >= open + 12 && out[open + 11] == ']',
            "redupif prints its input's bits");
    return out.substr(open + 3, 8);
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What a number may look like, told apart from the parser: "bits:" with one
// to eight hex digits (an optional 0x before them), or text that strtod
// reads to its end and that does not start with space.
bool looks_like_a_number(const std::string &text) {
    if (text.starts_with("bits:")) {
        std::string digits = text.substr(5);
        if (digits.starts_with("0x") || digits.starts_with("0X")) digits.erase(0, 2);
        if (digits.empty() || digits.size() > 8) return false;
        for (char c : digits)
            if (!is_hex_digit(c)) return false;
        return true;
    }
    if (text.empty() || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r')) return false;
    char *end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (args.size() == MAX_ARGUMENTS) break;
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }

    const Captured whole = run(args);
    if (whole.check) {
        require(whole.status == 0 && args[0] == "check" && whole.out.empty() && whole.err.empty(),
                "only 'check' asks for the check, and prints nothing before it runs");
    } else if (whole.status == 0) {
        require(whole.err.empty(), "a command done prints nothing on err");
    } else {
        require(whole.status == 2, "a command line is done or refused");
        require(whole.out.empty(), "a refused command prints nothing on out");
        require(whole.err.starts_with("subrf: "), "a refused command says why");
    }

    for (const std::string &arg : args) {
        const auto value = subrf_cli::parse_number(arg.c_str());
        require(!value || looks_like_a_number(arg), "only whole numbers are accepted");
        const Captured one = run({"redupif", arg});
        require((one.status == 0) == value.has_value(), "redupif accepts exactly the numbers");
        if (!value) {
            require(one.status == 2 && !one.err.empty(), "a refused number gets status 2 and a message");
            continue;
        }
        const std::string bits = printed_input_bits(one.out);
        const auto again = subrf_cli::parse_number(("bits:" + bits).c_str());
        require(again.has_value() && bits_of(*again) == bits_of(*value),
                "printed bits parse back to the same float");
    }
    return 0;
}
