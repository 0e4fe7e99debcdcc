// SPDX-License-Identifier: MIT
// The subrf tool's command line: number parsing and command dispatch.

#include "cli.h"
#include "bits.h"
#include "sweep.h"

#include <subrf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace subrf_cli {
namespace {

using subrf_conformance::bits_of;
using subrf_conformance::float_of;

// Turns a command line either into printed results or into a request for the conformance check.
// run picks the command from argv[1]. The number commands drop a first '--', parse every argument,
// then call the library and print one line per result. The check command only has its options
// validated here, and the filled CheckRequest goes back to the caller inside the Outcome. Both
// output streams come from the caller and travel down in Streams: results go to out, refusals to
// err. A refusal prints its message through usage_error and yields EXIT_USAGE with no request.
constexpr const char *USAGE =
    "usage:\n"
    "  subrf                       same as 'subrf check'\n"
    "  subrf check [--stride N] [--array-stride N] [--threads N] [--json]\n"
    "                              run the conformance check; exit 0 when every\n"
    "                              result is as specified, 1 otherwise. The sweep\n"
    "                              takes every Nth float (N is 1, 61 or 997), on\n"
    "                              every core the process may run on by default;\n"
    "                              --array-stride N sweeps the array paths at\n"
    "                              stride N instead (by default --stride's);\n"
    "                              --json writes the findings as one JSON document\n"

    "  subrf redupif X...          x reduced modulo pi, for each X\n"
    "  subrf ctansf RE IM          the series for cosh 2|IM| - cos(reduced 2|RE|)\n"
    "  subrf cchshf X...           cosh X and sinh X, for each X\n"
    "  subrf version               the library's version (also --version)\n"
    "  subrf help                  this text (also --help, -h)\n"
    "numbers: decimal (3, -1e10, inf, nan), hex-float (0x1.921fb6p+1), or the\n"
    "bits of a float as 'bits:' and up to 8 hex digits (bits:40490FDB).\n"
    "Decimal and hex-float round to the nearest float; a finite value beyond\n"
    "the float range is refused. A negative number is a number; a first '--'\n"
    "is taken as the end of the options and skipped (subrf redupif -- -3).\n"
    "Each option of check may be given once.\n";

struct Streams {
    std::FILE *out;
    std::FILE *err;
};

// One line naming what was refused, and where the usage is. An argument
// longer than a line is echoed as its beginning.
int usage_error(const Streams &io, const char *message, std::string_view argument) {
    constexpr std::size_t ECHO_LIMIT = 40;
    const bool cut = argument.size() > ECHO_LIMIT;
    if (cut) argument = argument.substr(0, ECHO_LIMIT);
    // The view may be cut and need not end in a NUL, so its length is passed as the precision.
    // After the cut it is at most 40, which fits an int. A 50-character argument shows its first
    // 40 characters and then '...'.
    std::fprintf(io.err, "subrf: %s '%.*s%s'\nrun 'subrf help' for usage\n", message,
                 static_cast<int>(argument.size()), argument.data(), cut ? "..." : "");
    // Returning the exit code lets a caller report and refuse in one statement.
    return EXIT_USAGE;
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Builds the float from its bit pattern with no rounding, so NaN payloads and signed zeros can be
// entered exactly. Short input fills the low bits: '1' is 0x00000001, the least subnormal, not
// 0x10000000.
std::optional<float> parse_bits(std::string_view digits) {
    if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
    // This runs after the prefix is removed, so a bare '0x' is refused as empty. Eight digits fill
    // the 32 bits, and a ninth would push the first one out.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    for (char c : digits) {
        if (!is_hex_digit(c)) return std::nullopt;
        const char *hex = "0123456789abcdef";
        const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
        // is_hex_digit has already accepted c, so strchr finds it and the difference is its value,
        // 0 to 15. '3F8' builds 0x3, 0x3F, 0x3F8.
        bits = bits << 4 | static_cast<std::uint32_t>(std::strchr(hex, lower) - hex);
    }
    return float_of(bits);
}

// Tells an infinity the user spelled out from one that strtof or strtold returned because the
// number was too large.
bool names_infinity(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    // Setting bit 0x20 lowers an ASCII letter ('I' 0x49 becomes 'i' 0x69), so case is ignored
    // without consulting the locale. The words passed in must be lower case.
    auto lower_equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((text[i] | 0x20) != word[i]) return false;
        return true;
    };
    return lower_equals("inf") || lower_equals("infinity");
}

}  // namespace

// Decimal or hex-float, rounded once to the nearest float, or bits.
std::optional<float> parse_number(const char *text) {
    const std::string_view view(text);
    // Tested first because strtof does not know this prefix and would refuse it.
    if (view.starts_with("bits:")) return parse_bits(view.substr(5));
    // strtof would skip leading space; a number starts with a sign, a digit,
    // a point or a letter of inf/nan.
    if (view.empty() || std::isspace(static_cast<unsigned char>(view[0]))) return std::nullopt;
    errno = 0;
    char *end = nullptr;
    const float value = std::strtof(text, &end);
    // The whole text must be the number: end == text means nothing was converted, and a leftover
    // character refuses input such as '3x'.
    if (end == text || *end != '\0') return std::nullopt;
    // Overflow gives inf with ERANGE; underflow to a subnormal or zero is
    // the nearest float and is kept.
    if (std::isinf(value) && !names_infinity(view)) return std::nullopt;
    return value;
}

namespace {

// A decimal or hex-float number whose value is finite but beyond FLT_MAX.
bool is_beyond_float_range(const char *text) {
    // Meaningful only once parse_number has refused the text. 3.4028235e38 lies slightly above
    // FLT_MAX and would pass this test, yet it rounds to FLT_MAX and is accepted there.
    const std::string_view view(text);
    if (view.empty() || std::isspace(static_cast<unsigned char>(view[0])) || view.starts_with("bits:"))
        return false;
    char *end = nullptr;
    // Where the value overflows long double too, strtold gives infinity, which still compares
    // greater than FLT_MAX, so the answer stays right.
    const long double value = std::strtold(text, &end);
    return end != text && *end == '\0' && !names_infinity(view) && !std::isnan(value) &&
           std::fabs(value) > static_cast<long double>(std::numeric_limits<float>::max());
}

void print_value(std::FILE *out, float f) { std::fputs(subrf_conformance::bits_text(bits_of(f)).c_str(), out); }

// Parses every argument first, so that nothing is printed for a command
// line that is refused.
bool parse_all(const Streams &io, int count, char **args, float *values) {
    // values must have room for count floats. Parsing stops at the first bad argument, so only
    // that one is reported.
    for (int i = 0; i < count; ++i) {
        const auto v = parse_number(args[i]);
        if (!v) {
            usage_error(io, is_beyond_float_range(args[i]) ? "beyond the float range:" : "not a float:",
                        args[i]);
            // The message is already out, so callers return EXIT_USAGE without printing another.
            return false;
        }
        values[static_cast<std::size_t>(i)] = *v;
    }
    return true;
}

int run_redupif(const Streams &io, int count, char **args) {
    // The command's own name is passed as the quoted argument, which completes the sentence:
    // "needs at least one number after 'redupif'".
    if (count == 0) return usage_error(io, "redupif needs at least one number after", "redupif");
    std::vector<float> values(static_cast<std::size_t>(count));
    if (!parse_all(io, count, args, values.data())) return EXIT_USAGE;
    for (int i = 0; i < count; ++i) {
        std::fprintf(io.out, "redupif ");
        print_value(io.out, values[static_cast<std::size_t>(i)]);
        std::fprintf(io.out, " = ");
        print_value(io.out, _redupif(values[static_cast<std::size_t>(i)]));
        std::fprintf(io.out, "\n");
    }
    return EXIT_SUCCESS;
}

int run_ctansf(const Streams &io, int count, char **args) {
    if (count < 2) return usage_error(io, "ctansf needs two numbers, RE and IM, after", "ctansf");
    // args[2] is the first argument too many, so that is the one named.
    if (count > 2) return usage_error(io, "ctansf takes two numbers; extra argument", args[2]);
    float parts[2];
    if (!parse_all(io, 2, args, parts)) return EXIT_USAGE;
    std::fprintf(io.out, "ctansf ");
    print_value(io.out, parts[0]);
    std::fprintf(io.out, " + i*");
    print_value(io.out, parts[1]);
    std::fprintf(io.out, " = ");
    print_value(io.out, _ctansf(std::complex<float>(parts[0], parts[1])));
    std::fprintf(io.out, "\n");
    return EXIT_SUCCESS;
}

int run_cchshf(const Streams &io, int count, char **args) {
    if (count == 0) return usage_error(io, "cchshf needs at least one number after", "cchshf");
    std::vector<float> values(static_cast<std::size_t>(count));
    if (!parse_all(io, count, args, values.data())) return EXIT_USAGE;
    for (int i = 0; i < count; ++i) {
        float cosh_x = 0.0f;
        float sinh_x = 0.0f;
        // The order of the pointers matters: cosh is written through the first and sinh through
        // the second.
        _cchshf(values[static_cast<std::size_t>(i)], &cosh_x, &sinh_x);
        std::fprintf(io.out, "cchshf ");
        print_value(io.out, values[static_cast<std::size_t>(i)]);
        std::fprintf(io.out, ": cosh = ");
        print_value(io.out, cosh_x);
        std::fprintf(io.out, ", sinh = ");
        print_value(io.out, sinh_x);
        std::fprintf(io.out, "\n");
    }
    return EXIT_SUCCESS;
}

// A whole number in [1, max], digits only.
std::optional<std::uint32_t> parse_count(const char *text, unsigned long max) {
    const auto value = subrf_conformance::parse_whole_number(text, 1, max);
    if (!value) return std::nullopt;
    // The narrowing loses nothing, as the limits passed in, 2^31 and 4096, both fit 32 bits.
    return static_cast<std::uint32_t>(*value);
}

// Only parses; the check itself is not run here. Options that are not given keep the defaults of
// CheckRequest, so a count of 0 yields the default request.
Outcome check_request(const Streams &io, int count, char **args) {
    CheckRequest request;
    // Each option once: a second one would silently override the first.
    std::vector<std::string_view> given;
    for (int i = 0; i < count; ++i) {
        const std::string_view arg(args[i]);
        // The end of the options; check takes nothing after them.
        if (arg == "--") {
            // 'check --json --' is accepted, while 'check -- --json' is refused, since what
            // follows '--' is no longer an option.
            if (i + 1 < count) return {usage_error(io, "check: extra argument", args[i + 1]), {}};
            break;
        }
        if (arg != "--stride" && arg != "--array-stride" && arg != "--threads" && arg != "--json")
            return {usage_error(io, "check: unknown argument", arg), {}};
        if (std::find(given.begin(), given.end(), arg) != given.end())
            return {usage_error(io, "check: repeated option", arg), {}};
        given.push_back(arg);
        if (arg == "--json") {
            request.json = true;
            continue;
        }
        if (i + 1 == count) return {usage_error(io, "check: a number must follow", arg), {}};
        // Steps past the value so that the loop does not read it as an option. In '--stride
        // --json' the second word is taken as the number and refused by parse_count.
        const char *text = args[++i];
        if (arg == "--stride" || arg == "--array-stride") {
            const bool array = arg == "--array-stride";
            // This limit only catches malformed or huge numbers; the digest lookup below narrows
            // the stride further.
            const auto stride = parse_count(text, 0x8000'0000ul);
            if (!stride)
                return {usage_error(io, array ? "check: --array-stride takes a whole number from 1 to 2^31, not"
                                              : "check: --stride takes a whole number from 1 to 2^31, not",
                                    text),
                        {}};
            // A stride whose digests are not known could only end in FAIL.
            if (!subrf_conformance::expected_redupif_digest(*stride))
                return {usage_error(io, array ? "check: digests are known for --array-stride 1, 61 and 997 only, not"
                                              : "check: digests are known for --stride 1, 61 and 997 only, not",
                                    text),
                        {}};
            (array ? request.options.array_stride : request.options.stride) = *stride;
        } else {
            const auto threads = parse_count(text, 4096);
            if (!threads)
                return {usage_error(io, "check: --threads takes a whole number from 1 to 4096, not", text), {}};
            request.options.threads = *threads;
        }
    }
    return {EXIT_SUCCESS, request};
}

// The numbers of a command that takes nothing else: its first '--', the
// end of the options as other tools take it, is dropped. A number that
// starts with '-' is a number on either side of it.
std::vector<char *> numbers_of(int count, char **args) {
    // Copies the pointers, so erasing leaves argv itself untouched; the strings are still argv's.
    std::vector<char *> numbers(args, args + count);
    const auto end_of_options =
        std::find_if(numbers.begin(), numbers.end(), [](const char *arg) { return std::string_view(arg) == "--"; });
    // Only the first '--' goes: '-3 -- 5' becomes -3 and 5. A second one stays and is refused as
    // not a float.
    if (end_of_options != numbers.end()) numbers.erase(end_of_options);
    return numbers;
}

}  // namespace

// The Outcome carries a request only when a check was asked for and its options were accepted. For
// the other commands the work is done on return and only the exit code matters.
Outcome run(int argc, char **argv, std::FILE *out, std::FILE *err) {
    const Streams io{out, err};
    // Must come before argv[1] is read. The null args are never touched, because the count is 0.
    if (argc < 2) return check_request(io, 0, nullptr);
    const std::string_view command(argv[1]);
    const int count = argc - 2;
    char **args = argv + 2;
    if (command == "check") return check_request(io, count, args);
    if (command == "redupif" || command == "ctansf" || command == "cchshf") {
        std::vector<char *> numbers = numbers_of(count, args);
        // Counted again after the removal, so 'redupif --' has no numbers left and gets the
        // message for a missing number.
        const int n = static_cast<int>(numbers.size());
        if (command == "redupif") return {run_redupif(io, n, numbers.data()), {}};
        if (command == "ctansf") return {run_ctansf(io, n, numbers.data()), {}};
        return {run_cchshf(io, n, numbers.data()), {}};
    }
    if (command == "version" || command == "--version") {
        if (count != 0) return {usage_error(io, "version takes no arguments; extra argument", args[0]), {}};
        std::fprintf(out, "subrf %d.%d.%d\n", SUBRF_VERSION_MAJOR, SUBRF_VERSION_MINOR,
                     SUBRF_VERSION_PATCH);
        return {EXIT_SUCCESS, {}};
    }
    if (command == "help" || command == "--help" || command == "-h") {
        if (count != 0) return {usage_error(io, "help takes no arguments; extra argument", args[0]), {}};
        std::fputs(USAGE, out);
        return {EXIT_SUCCESS, {}};
    }
    return {usage_error(io, "unknown command", command), {}};
}

}  // namespace subrf_cli
