// CLI11's parse errors in Hungarian (see usage_errors.h). CLI11 gives an error class and an
// English message; the class says what went wrong, the message's fixed shape names the
// option. A shape not recognised still gives a Hungarian sentence, with CLI11's words after.
#include "cli/usage_errors.h"

#include <string_view>

namespace cli {
namespace {

// "a --type kapcsoló", or for the file names "a bemeneti fájl (INPUT)".
std::string Subject(const std::string& name) {
  if (name.empty() || name[0] != '-') return "a bemeneti fájl (" + name + ")";
  return "a " + name + " kapcsoló";
}

std::string Capitalised(std::string sentence) {
  if (!sentence.empty() && sentence[0] == 'a') sentence[0] = 'A';
  return sentence;
}

// The text before the first ": " when it is one word (an option's name), else empty.
std::string LeadingName(std::string_view message) {
  const std::size_t colon = message.find(": ");
  if (colon == std::string_view::npos) return {};
  const std::string_view name = message.substr(0, colon);
  if (name.empty() || name.find(' ') != std::string_view::npos) return {};
  return std::string(name);
}

// "A excludes B" and "A requires B": the two names around the word.
bool SplitAround(std::string_view message, std::string_view word, std::string& first,
                 std::string& second) {
  const std::size_t at = message.find(word);
  if (at == std::string_view::npos) return false;
  first = std::string(message.substr(0, at));
  second = std::string(message.substr(at + word.size()));
  return !first.empty() && !second.empty();
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string UnknownOptions(const std::vector<std::string>& unparsed) {
  std::string text = unparsed.size() > 1 ? "Ismeretlen kapcsolók: " : "Ismeretlen kapcsoló: ";
  text += Joined(unparsed) + ".";
  for (const std::string& word : unparsed) {
    if (word.size() > 1 && word[0] == '-' && word.find('.') != std::string::npos) {
      // "-laser.wav" looks like a file name: say how to give one.
      text += " Ha ez fájlnév, a -- után adja meg (pelomir-convert -- " + word + "), vagy ./" +
              word + " alakban.";
      break;
    }
  }
  return text;
}

std::string Unrecognised(const CLI::ParseError& error) {
  return std::string("Hibás parancssor (") + error.what() + ").";
}

}  // namespace

const char* const HelpHint = "A kapcsolók leírása: pelomir-convert --help";

std::string UsageErrorText(const CLI::ParseError& error, const std::vector<std::string>& remaining) {
  // CLI11 leaves the end-of-options mark "--" among the words it did not take; it is no
  // option of ours to name, and alone it means that no file was given.
  std::vector<std::string> unparsed;
  for (const std::string& word : remaining)
    if (word != "--") unparsed.push_back(word);
  const std::string_view message = error.what();
  std::string first;
  std::string second;
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    if (unparsed.empty()) return "Nincs megadva bemeneti fájl.";
    return UnknownOptions(unparsed);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    // A name that CLI11 took for an unknown option leaves the files missing: name it.
    if (!unparsed.empty()) return UnknownOptions(unparsed);
    return "Nincs megadva bemeneti fájl.";
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    // Our validators' clause follows the name (see option_checks.h).
    const std::string name = LeadingName(message);
    if (name.empty()) return Unrecognised(error);
    const std::string clause(message.substr(name.size() + 2));
    return Capitalised(Subject(name)) + (name[0] == '-' ? " értéke" : " neve") + " nem lehet " +
           clause + ".";
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    // "Could not convert: --db = x", or "--quiet: too many inputs for a flag".
    constexpr std::string_view kCouldNot = "Could not convert: ";
    if (message.substr(0, kCouldNot.size()) == kCouldNot &&
        SplitAround(message.substr(kCouldNot.size()), " = ", first, second)) {
      return Capitalised(Subject(first)) + " értéke nem lehet „" + second + "”.";
    }
    const std::string name = LeadingName(message);
    if (!name.empty()) return Capitalised(Subject(name)) + " nem kap értéket.";
    return Unrecognised(error);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    // "-o: 1 required TEXT missing" or "-t: At Most 1 required but received 2".
    const std::string name = LeadingName(message);
    if (name.empty()) return Unrecognised(error);
    if (message.find("At Most") != std::string_view::npos)
      return Capitalised(Subject(name)) + " csak egyszer adható meg.";
    return Capitalised(Subject(name)) + " után hiányzik az érték.";
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) &&
      SplitAround(message, " excludes ", first, second)) {
    return Capitalised(Subject(first)) + " és " + Subject(second) + " együtt nem adható meg.";
  }
  if (dynamic_cast<const CLI::RequiresError*>(&error) &&
      SplitAround(message, " requires ", first, second)) {
    return Capitalised(Subject(first)) + " csak a " + second + " kapcsolóval együtt adható meg.";
  }
  return Unrecognised(error);
}

void UseHungarianHelp(CLI::App& app) {
  const auto formatter = app.get_formatter();
  formatter->label("Usage", "Használat");
  formatter->label("OPTIONS", "KAPCSOLÓK");
  formatter->label("Positionals", "Paraméterek");
  formatter->label("REQUIRED", "KÖTELEZŐ");
  formatter->label("Needs", "Kell hozzá");
  formatter->label("Excludes", "Kizárja");
  app.option_defaults()->group("Kapcsolók");
  app.set_help_flag("-h,--help", "kiírja ezt a súgót, és kilép");
}

}  // namespace cli
