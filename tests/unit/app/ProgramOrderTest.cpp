// The composition root hands each member only members made before it; loops are closed after all are made.
// Read from the root's own source, so a new seam handed too early fails here rather than as undefined
// behaviour that happens to work.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The source text of the class Program is read to find members that are handed another member
// declared after them. Declarations are taken from the header and initialisers from the
// constructor's list, then text that does not run at construction is removed and the remaining
// names are looked up among the members. A table tries this reading on small made-up classes, and
// the last test applies it to the real files. It works on text patterns and not on a parser, so it
// depends on how those files are laid out.
struct Member {
    std::string name;
    // A default member initialiser, if any.
    std::string initialiser;
};

// A member and one it is handed as it is made.
struct HandOff {
    std::string member;
    std::string handed;
    // The ordering lets a std::set hold these pairs, and the defaulted form also supplies the
    // equality used to compare sets.
    auto operator<=>(const HandOff& other) const = default;
    friend std::ostream& operator<<(std::ostream& out, const HandOff& use) {
        return out << use.member << " handed " << use.handed;
    }
};

// A file that cannot be opened gives an empty text and no error. An empty header then makes
// declaredMembers throw from substr, because the class is not found.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data members of `class Program`, in declaration order.
std::vector<Member> declaredMembers(const std::string& header) {
    const auto begin = header.find("class Program {");
    // The class ends at the first "};" at the start of a line, so the indented end of a nested
    // type does not cut it short.
    const auto end = header.find("\n};", begin);
    std::istringstream lines(header.substr(begin, end - begin));
    // A member must stand on one line: a type, a name, an optional initialiser in braces and a
    // semicolon. "B& b{a};" gives the name b and the initialiser "{a}". Parentheses are not
    // accepted in the type, which keeps function declarations out.
    static const std::regex declaration(R"(^\s*[A-Za-z_][\w:<>, \*&]*?[\s&\*]+(\w+)\s*(\{.*\})?;$)");
    std::vector<Member> members;
    for (std::string line; std::getline(lines, line);) {
        const std::string code = line.substr(0, line.find("//"));
        std::smatch match;
        // The pattern must end at the semicolon, so the blanks left in front of a removed comment
        // have to go too. For a blank line the search gives npos, and adding 1 wraps to 0, which
        // leaves an empty text.
        const std::string trimmed = code.substr(0, code.find_last_not_of(" \t") + 1);
        if (std::regex_match(trimmed, match, declaration)) members.push_back({match[1], match[2]});
    }
    return members;
}

// Gives the index of the bracket that closes the one at `open`, or npos if there is none. All
// three kinds share one depth count, and brackets inside string literals are skipped: in (a[1],
// ")") the result is 10, the last character.
std::size_t closing(const std::string& text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            continue;
        }
        if (text[i] == '(' || text[i] == '{' || text[i] == '[') ++depth;
        if (text[i] == ')' || text[i] == '}' || text[i] == ']') {
            if (--depth == 0) return i;
        }
    }
    return std::string::npos;
}

// Each member's initialiser in the constructor's list, by name.
std::map<std::string, std::string> constructorInitialisers(const std::string& source) {
    const auto signature = source.find("Program::Program(");
    // The parameter list can hold parentheses of its own, as in std::function<void()>, so its end
    // is found by matching. The first colon after it opens the initialiser list.
    std::size_t at = closing(source, source.find('(', signature)) + 1;
    at = source.find(':', at) + 1;
    std::map<std::string, std::string> found;
    static const std::regex name(R"(^\s*(\w+)\s*$)");
    while (at < source.size()) {
        const auto open = source.find_first_of("({", at);
        std::smatch match;
        const std::string head = source.substr(at, open - at);
        if (!std::regex_match(head, match, name)) break;
        const auto close = closing(source, open);
        found[match[1]] = source.substr(open + 1, close - open - 1);
        at = source.find_first_not_of(" \n\t", close + 1);
        // After the last initialiser comes the brace of the constructor's body and not a comma, so
        // the loop ends before it reads the body.
        if (at == std::string::npos || source[at] != ',') break;
        ++at;
    }
    return found;
}

// The text without string literals, comments and lambda bodies (which run only once called).
std::string whatRunsAtConstruction(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            out += "\"\"";
            continue;
        }
        if (text.compare(i, 2, "//") == 0) {
            // The index stops on the newline and the loop's own step passes it, so the next line's
            // text is joined on.
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (text[i] == '[') {
            const auto before = out.find_last_not_of(" \n\t");
            // A bracket opens a lambda only where a value can start: after one of these characters
            // or at the very beginning. In v[i] it follows a name, so it is copied as a subscript.
            // Looking back in `out` means that skipped comments do not hide the character before.
            const bool startsLambda =
                before == std::string::npos || std::string("(,{=").find(out[before]) != std::string::npos;
            if (startsLambda) {
                // The first brace after the capture list is taken as the body. "[this](int n) ->
                // int { return b.f(n); }" shrinks to "lambda", so b is not seen as handed over.
                const auto body = text.find('{', closing(text, i));
                i = closing(text, body);
                out += "lambda";
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The members a text names itself: not a field after '.', '->' or '::', nor a qualifier before '::'.
std::set<std::string> membersNamed(const std::string& text, const std::set<std::string>& members) {
    // Group 1 is a "." or "->" or "::" in front and group 3 a "::" behind; either one rules the
    // name out. The lookahead does not consume the "::", so in x::b it is still there to be
    // matched in front of b. In z.b only z can count.
    static const std::regex identifier(R"((\.|->|::)?\s*\b([A-Za-z_]\w*)\b(?=(\s*::)?))");
    std::set<std::string> named;
    for (std::sregex_iterator it(text.begin(), text.end(), identifier), end; it != end; ++it) {
        if ((*it)[1].matched || (*it)[3].matched) continue;
        if (members.count((*it)[2])) named.insert((*it)[2]);
    }
    return named;
}

// Each member with the members it is handed as it is made; `later`: only those declared after it.
std::set<HandOff> handOffs(const std::string& header, const std::string& source, bool later) {
    const auto members = declaredMembers(header);
    std::map<std::string, std::size_t> order;
    std::set<std::string> names;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The position in the class is what matters, since C++ makes members in declaration order
        // whatever the order of the initialiser list.
        order[members[i].name] = i;
        names.insert(members[i].name);
    }
    auto initialisers = constructorInitialisers(source);
    std::set<HandOff> found;
    for (const auto& member : members) {
        // A member missing from the constructor's list gets an empty text from operator[], which
        // is why the map is not const.
        const std::string given = member.initialiser + " " + initialisers[member.name];
        for (const auto& used : membersNamed(whatRunsAtConstruction(given), names))
            if (!later || order[used] > order[member.name]) found.insert({member.name, used});
    }
    return found;
}

std::set<HandOff> forwardUses(const std::string& header, const std::string& source) {
    return handOffs(header, source, true);
}

struct OrderCase {
    const char* what;
    std::string members;
    std::string initialisers;
    std::set<HandOff> expected;
    friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.what; }
};

// `members` must end in a newline, because declaredMembers looks for a newline followed by "};".
std::string header(const std::string& members) { return "class Program {\n  public:\n" + members + "};\n"; }
// The body names `later` on purpose: a reader that ran on past the list would pick it up.
std::string source(const std::string& initialisers) {
    return "Program::Program(std::function<void()> quit)\n    : " + initialisers + " {\n    body(later);\n}\n";
}

class ProgramOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ProgramOrder, FindsEachMemberHandedALaterOne) {
    const auto& c = GetParam();
    EXPECT_EQ(forwardUses(header(c.members), source(c.initialisers)), c.expected) << c.what;
}

// In "a later one" the members a and b have positions 0 and 1. The text a(b) names b, and 1 > 0
// reports the pair. With b(a) the comparison is 0 > 1, and nothing is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramOrder,
    testing::Values(
        OrderCase{"an earlier one is fine", "    A a;\n    B b;\n", "a(), b(a)", {}},
        OrderCase{"a later one", "    A a;\n    B b;\n", "a(b), b()", {{"a", "b"}}},
        OrderCase{"a later one however its comment explains it",
                  "    // Handed b: b calls back.\n    A a; // b first calls it\n    B b;\n",
                  "a(b), b()",
                  {{"a", "b"}}},
        OrderCase{"a member of a later object", "    A a;\n    C c;\n", "a({.x = c.x}), c()", {{"a", "c"}}},
        OrderCase{"a comment in the list names nothing", "    A a;\n    B b;\n", "a(x, // b\n      y), b()", {}},
        OrderCase{"a lambda runs later", "    A a;\n    B b;\n", "a([this](int n) -> int { return b.f(n); }), b()", {}},
        OrderCase{"fields, qualifiers and strings are not members",
                  "    A a;\n    B b;\n",
                  "a({.b = x::b, .y = z.b, .s = \"b.json\"}), b()",
                  {}},
        OrderCase{"a default member initialiser counts", "    A a{b};\n    B b;\n", "b()", {{"a", "b"}}},
        OrderCase{"the body is not an initialiser", "    A a;\n    B later;\n", "a()", {}}));

TEST(ProgramOrderInSource, NoMemberIsHandedALaterOne) {
    const std::string root = TAV_SOURCE_DIR "/src/app/";
    const std::string header = readFile(root + "Program.hpp");
    const std::string source = readFile(root + "Program.cpp");
    // The reading is not empty: the workspaces are handed the slides that show their pads.
    EXPECT_TRUE(handOffs(header, source, false).count({"workspaces", "slides"}));
    // ADD_FAILURE does not end the test, so one run lists every such pair.
    for (const auto& use : forwardUses(header, source))
        ADD_FAILURE() << use.member << " is handed " << use.handed
                      << ", made after it: make it earlier, or hand it over in Program::closeLoops";
}

} // namespace
