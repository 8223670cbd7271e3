// Every quoted include must point down the layers: platform < core < connection < business folders < app.
// Includes name bare files (the include folders are flat), so each is mapped to the folder that holds the
// file of that name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kBusiness = {"staff", "personal", "contrib", "employer", "reports"};
// Folders whose sources are checked; tests, tools and benches may use anything.
const std::vector<std::string> kChecked = {"platform", "core",     "connection", "staff",     "personal",
                                           "contrib",  "employer", "reports",    "app",       "keymender",
                                           "fakecentre"};

bool IsBusiness(const std::string& top)
{
    for (const auto& b : kBusiness)
        if (top == b)
            return true;
    return false;
}

int Rank(const std::string& top)
{
    if (top == "platform")
        return 0;
    if (top == "core")
        return 1;
    if (top == "connection")
        return 2;
    if (IsBusiness(top))
        return 3;
    if (top == "app")
        return 4;
    return -1;
}

std::string Top(const std::string& rel) { return rel.substr(0, rel.find('/')); }

std::string Folder(const std::string& rel)
{
    const auto slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

bool IsFormsFolder(const std::string& folder)
{
    std::stringstream parts(folder);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "forms")
            return true;
    return false;
}

struct Include {
    std::string file;   // relative to the source root
    int line = 0;
    std::string target; // relative path of the included file
};

// Why an include from `from` to `to` points the wrong way; empty when it is allowed.
std::string WrongWay(const std::string& from, const std::string& to)
{
    const std::string a = Top(from), b = Top(to);
    // A program's entry point creates its windows.
    const bool entryPoint = fs::path(from).filename() == "main.cpp";
    if (a == b) {
        if (!entryPoint && !IsFormsFolder(Folder(from)) && IsFormsFolder(Folder(to)))
            return "a rules folder includes a forms folder";
        return {};
    }
    if (a == "keymender")
        return b == "platform" ? std::string() : "keymender uses only platform/";
    if (a == "fakecentre")
        return (b == "platform" || b == "tests") ? std::string() : "the stand-in centre uses only platform/";
    if (b == "app")
        return "nothing includes app/";
    if (Rank(b) < 0)
        return "includes a file outside the program's layers";
    if (Rank(b) > Rank(a))
        return "includes a layer above its own";
    if (!IsFormsFolder(Folder(from)) && IsFormsFolder(Folder(to)))
        return "a rules folder includes a forms folder";
    return {};
}

} // namespace

TEST(Layers, EveryIncludePointsDown)
{
    const char* src = std::getenv("ZKW_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "ZKW_SOURCE_DIR names the source tree";
    const fs::path root(src);

    std::map<std::string, std::vector<std::string>> byName; // bare file name -> relative paths
    std::vector<std::string> sources;
    for (const auto& top : kChecked) {
        if (!fs::exists(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            byName[entry.path().filename().string()].push_back(rel);
            sources.push_back(rel);
        }
    }
    // The stand-in centre's card fixtures live with the tests.
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests" / "support"))
        if (entry.is_regular_file() && entry.path().extension() == ".h")
            byName[entry.path().filename().string()].push_back(fs::relative(entry.path(), root).generic_string());

    std::vector<std::string> faults;
    for (const auto& [name, paths] : byName)
        if (paths.size() > 1 && name.size() > 2 && name.substr(name.size() - 2) == ".h") {
            std::string all;
            for (const auto& p : paths)
                all += " " + p;
            faults.push_back("header name " + name + " is not unique:" + all);
        }

    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::map<std::string, std::set<std::string>> businessEdges; // business folder -> business folders it uses
    for (const auto& rel : sources) {
        std::ifstream in(root / rel);
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(text, m, includeLine))
                continue;
            const std::string name = fs::path(m[1].str()).filename().string();
            const auto found = byName.find(name);
            if (found == byName.end())
                continue; // generated (moc, ui) or a system header in quotes
            // A file next to the includer wins, as the compiler finds it first.
            std::string target = found->second.front();
            for (const auto& p : found->second)
                if (Folder(p) == Folder(rel))
                    target = p;
            const std::string why = WrongWay(rel, target);
            if (!why.empty())
                faults.push_back(rel + ":" + std::to_string(lineNo) + ": includes " + target + " (" + why + ")");
            if (IsBusiness(Top(rel)) && IsBusiness(Top(target)) && Top(rel) != Top(target))
                businessEdges[Top(rel)].insert(Top(target));
        }
    }

    // Business folders may use each other's rules, never in a circle.
    for (const auto& [from, tos] : businessEdges)
        for (const auto& to : tos) {
            std::set<std::string> seen;
            std::vector<std::string> todo{to};
            while (!todo.empty()) {
                const std::string at = todo.back();
                todo.pop_back();
                if (!seen.insert(at).second)
                    continue;
                if (at == from) {
                    faults.push_back(from + " and " + to + " include each other (a circle between business folders)");
                    break;
                }
                for (const auto& next : businessEdges[at])
                    todo.push_back(next);
            }
        }

    std::string report;
    for (const auto& f : faults)
        report += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes point the wrong way:\n" << report;
}
