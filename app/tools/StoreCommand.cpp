/*
 * Builds the `store` command tree and leaves the parsed result in `request`; the saved data itself
 * is not touched here. One lambda makes each subcommand, so all four record their own name and
 * share `--save-dir`, and the key and value options are then added to those that need them. The
 * callbacks hold a reference to `request` and run during parsing, after this function has
 * returned, so the caller must keep it alive until then.
 */
#include "StoreCommand.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>

#include "CliChecks.h"

namespace hl {

CLI::App* AddStoreCommand(CLI::App& app, StoreToolRequest& request) {
    CLI::App* store = app.add_subcommand("store", "Read and write the saved progress");
    store->require_subcommand(1);

    auto action = [&request, store](const char* name, const char* help) {
        CLI::App* sub = store->add_subcommand(name, help);
        sub->callback([&request, name] { request.action = name; });
        sub->add_option("--save-dir", request.folder,
                        "Folder of save.db (default: the game's save folder)")
            ->type_name("DIR");
        return sub;
    };
    action("list", "Print every key with its type and value as JSON");
    CLI::App* get = action("get", "Print one key with its type and value as JSON");
    get->add_option("key", request.key, "The key")->type_name("KEY")->required();
    CLI::App* set = action("set", "Write one key");
    set->add_option("key", request.key, "The key")->type_name("KEY")->required();
    // The checks run on the typed text before the callbacks convert it, so 2147483648 is refused
    // before the cast to int could wrap it.
    CLI::Option_group* value = set->add_option_group("value", "The value, with its type");
    value
        ->add_option_function<int64_t>(
            "--int", [&request](int64_t v) { request.intValue = static_cast<int>(v); },
            "A whole number (int32)")
        ->type_name("N")
        ->check(
            WholeNumber(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    value
        ->add_option_function<double>(
            "--real", [&request](double v) { request.realValue = v; }, "A real number (float)")
        ->type_name("R")
        ->check(
            FiniteNumber(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
    value
        ->add_option_function<std::string>(
            "--text", [&request](const std::string& v) { request.textValue = v; }, "A text")
        ->type_name("T");
    // Exactly one of the three: `set KEY` alone and `--int 1 --text a` together are both errors.
    value->require_option(1);
    CLI::App* del = action("delete", "Remove one key");
    del->add_option("key", request.key, "The key")->type_name("KEY")->required();
    return store;
}

}  // namespace hl
