// The substitute host's lifecycle, services and service table.
#include "substitute_host/panel_host.h"

#include <cstring>

#include "substitute_host/panels_traps.h"

namespace {

// Set by load before ModuleInit and cleared by unload after ModuleDeinit, so both routines may
// call services. The table functions below dereference it without a check.
PanelHost *active_host = nullptr;

ERR FSAPI table_trigger_key_event(ID32 event_id, UINT32 value) {
    active_host->trigger_key_event(event_id, value);
    return 0;
}
void FSAPI table_lookup_var(MODULE_VAR *var) { active_host->lookup_var(var); }
void FSAPI table_query(ELEMENT_HEADER *root) {
    // The string selects the work as well as naming the call in problem messages, so it must match
    // the comparisons in element_list_operation exactly.
    active_host->element_list_operation("query", root, nullptr);
}
void FSAPI table_install(ELEMENT_HEADER *root, void *resource_handle) {
    active_host->element_list_operation("install", root, resource_handle);
}
void FSAPI table_initialize(ELEMENT_HEADER *root) {
    active_host->element_list_operation("initialize", root, nullptr);
}
void FSAPI table_update(ELEMENT_HEADER *root) {
    active_host->element_list_operation("update", root, nullptr);
}
void FSAPI table_generate(ELEMENT_HEADER *root, UINT32) {
    active_host->element_list_operation("generate", root, nullptr);
}
void FSAPI table_plot(ELEMENT_HEADER *root) {
    active_host->element_list_operation("plot", root, nullptr);
}
void FSAPI table_kill(ELEMENT_HEADER *root) {
    active_host->element_list_operation("kill", root, nullptr);
}

// The variables this host serves, each in the member its type needs.
enum class VariableType { BCD, NUMBER };
struct ServedVariable {
    GAUGE_TOKEN id;
    VariableType type;
};
// lookup_var answers a BCD entry from the COM radio whatever its id, so a second BCD variable
// would need its own source there.
const ServedVariable SERVED_VARIABLES[] = {
    {COM_FREQUENCY,       VariableType::BCD},
    {AIRSPEED,            VariableType::NUMBER},
    {SPOILERS_HANDLE_POS, VariableType::NUMBER},
    {FLAPS_HANDLE_POS,    VariableType::NUMBER},
    {G_FORCE,             VariableType::NUMBER},
};

const ServedVariable *served_variable(GAUGE_TOKEN id) {
    for (const ServedVariable &served : SERVED_VARIABLES)
        if (served.id == id) return &served;
    return nullptr;
}

}  // namespace

const ElementState *GaugeInstance::first_of_kind(UINT32 kind) const {
    for (const ElementState &state : elements)
        if (state.element->element_type == kind) return &state;
    return nullptr;
}

std::string GaugeInstance::display_text() const {
    const ElementState *display = first_of_kind(ELEMENT_TYPE_STRING);
    return display ? display->text : std::string();
}

// The traps must come first: the nine assignments below then replace the slots this host offers,
// and the others keep ending the process.
PanelHost::PanelHost() : panels_(panels_with_traps()) {
    panels_.trigger_key_event = table_trigger_key_event;
    panels_.lookup_var = table_lookup_var;
    panels_.element_list_query = table_query;
    panels_.element_list_install = table_install;
    panels_.element_list_initialize = table_initialize;
    panels_.element_list_update = table_update;
    panels_.element_list_generate = table_generate;
    panels_.element_list_plot = table_plot;
    panels_.element_list_kill = table_kill;
}

// ModuleDeinit may still call services, so the module is unloaded while panels_ and the other
// members exist.
PanelHost::~PanelHost() { unload(); }

bool PanelHost::load(const std::string &module_path, std::string &error) {
    // Only a different host is refused. The active host may load again, and the unload below
    // removes its previous module first.
    if (active_host && active_host != this) {
        error = "another panel host is already running in this process";
        return false;
    }
    unload();
    if (!load_module(module_path, module_, error)) return false;
    if (module_.import_table->PANELSentry.fnID != PANELS_ENTRY_ID) {
        error = module_path + ": ImportTable does not start with the PANELS entry";
        // Without this, module_ would keep its handle and loaded() would report a module that was
        // refused.
        unload_module(module_);
        return false;
    }
    // The module gets the address of panels_, not a copy, so this host must stay in place while
    // the module is loaded. It is stored before ModuleInit so that routine can already reach the
    // services.
    module_.import_table->PANELSentry.fnptr = &panels_;
    active_host = this;
    if (module_.linkage->ModuleInit) module_.linkage->ModuleInit();
    return true;
}

void PanelHost::unload() {
    if (!module_.handle) return;
    // Gauges go first because their kill routines and headers live in the module, and linkage must
    // still be readable for ModuleDeinit.
    remove_gauges();
    if (module_.linkage->ModuleDeinit) module_.linkage->ModuleDeinit();
    unload_module(module_);
    if (active_host == this) active_host = nullptr;
}

GAUGEHDR *PanelHost::find_gauge(const std::string &name) const {
    if (!module_.handle) return nullptr;
    for (GAUGEHDR *header : module_.linkage->gauge_header_ptr) {
        // The first null entry ends the list, so a header placed after a gap is not found.
        if (!header) break;
        if (header->gauge_name && name == header->gauge_name) return header;
    }
    return nullptr;
}

GaugeInstance *PanelHost::place(const std::string &name) {
    GAUGEHDR *header = find_gauge(name);
    if (!header) return nullptr;
    // Each instance is allocated on its own, so the pointer returned here stays valid when gauges_
    // grows.
    gauges_.push_back(std::make_unique<GaugeInstance>());
    GaugeInstance &gauge = *gauges_.back();
    gauge.header = header;
    build_areas(gauge);
    set_up(gauge);
    return &gauge;
}

void PanelHost::set_up(GaugeInstance &gauge) {
    GAUGEHDR &header = *gauge.header;
    // The element-list services receive only a root element, so current_ tells them which gauge is
    // running. It is cleared at the end, and a call made outside a routine is then recorded as a
    // problem.
    current_ = &gauge;
    service(gauge, PANEL_SERVICE_PRE_QUERY);
    if (header.query_routine) header.query_routine();
    service(gauge, PANEL_SERVICE_POST_QUERY);
    service(gauge, PANEL_SERVICE_PRE_INSTALL);
    // The gauge's routine is expected to hand this handle on to element_list_install, which keeps
    // it in resource_handle.
    if (header.install_routine) header.install_routine(module_.handle);
    service(gauge, PANEL_SERVICE_POST_INSTALL);
    service(gauge, PANEL_SERVICE_PRE_INITIALIZE);
    if (header.initialize_routine) header.initialize_routine();
    service(gauge, PANEL_SERVICE_POST_INITIALIZE);
    current_ = nullptr;
}

void PanelHost::service(GaugeInstance &gauge, SINT32 service_id) {
    if (gauge.header->gauge_callback)
        gauge.header->gauge_callback(gauge.header, service_id, 0);
}

void PanelHost::cycle(GaugeInstance &gauge) {
    current_ = &gauge;
    service(gauge, PANEL_SERVICE_PRE_UPDATE);
    if (gauge.header->update_routine) gauge.header->update_routine();
    service(gauge, PANEL_SERVICE_POST_UPDATE);
    current_ = nullptr;
}

void PanelHost::draw(GaugeInstance &gauge) {
    current_ = &gauge;
    service(gauge, PANEL_SERVICE_PRE_GENERATE);
    if (gauge.header->generate_routine) gauge.header->generate_routine(0);
    service(gauge, PANEL_SERVICE_POST_GENERATE);
    service(gauge, PANEL_SERVICE_PRE_DRAW);
    if (gauge.header->draw_routine) gauge.header->draw_routine();
    service(gauge, PANEL_SERVICE_POST_DRAW);
    current_ = nullptr;
}

void PanelHost::kill(GaugeInstance &gauge) {
    current_ = &gauge;
    service(gauge, PANEL_SERVICE_PRE_KILL);
    if (gauge.header->kill_routine) gauge.header->kill_routine();
    service(gauge, PANEL_SERVICE_POST_KILL);
    current_ = nullptr;
}

void PanelHost::remove_gauges() {
    // All kill routines run before any instance is freed, since current_ points at the instance
    // during its routine.
    for (auto &gauge : gauges_) kill(*gauge);
    gauges_.clear();
}

void PanelHost::remove(GaugeInstance &gauge) {
    kill(gauge);
    for (auto it = gauges_.begin(); it != gauges_.end(); ++it)
        if (it->get() == &gauge) {
            // Erasing frees the instance, so the caller's reference is dead from here on, and the
            // loop must stop because its iterator is no longer valid.
            gauges_.erase(it);
            return;
        }
}

void PanelHost::trigger_key_event(ID32 event_id, UINT32 value) {
    KeyEvent event{event_id, value};
    key_events_.push_back(event);
    com_radio_.apply(event_id, value);
    spoiler_handle_.apply(event_id, value);
    // The callback runs last, so it sees the event already recorded and the radio and spoiler
    // models already changed.
    if (on_key_event) on_key_event(event);
}

void PanelHost::set_variable(ID32 id, double value) {
    if (id == SPOILERS_HANDLE_POS)
        spoiler_handle_.hold(value);
    else
        variables_[id] = value;
}

double PanelHost::variable(ID32 id) const {
    if (id == SPOILERS_HANDLE_POS) return spoiler_handle_.position();
    auto found = variables_.find(id);
    // A variable that was never set reads as 0.0.
    return found == variables_.end() ? 0.0 : found->second;
}

// Without initialize_var first: this host needs only the id.
void PanelHost::lookup_var(MODULE_VAR *var) {
    const ServedVariable *served = served_variable(var->id);
    if (!served) {
        // The caller's var_value is left untouched in this case; the only sign is the recorded
        // problem.
        problems_.push_back("lookup_var: this host serves no variable " +
                            std::to_string(static_cast<int>(var->id)));
        return;
    }
    if (served->type == VariableType::BCD)
        var->var_value.d = com_radio_.code();
    else
        var->var_value.n = variable(var->id);
}

void PanelHost::element_list_operation(const char *operation, ELEMENT_HEADER *root,
                                       void *resource_handle) {
    GaugeInstance *gauge = current_;
    if (!gauge) {
        problems_.push_back(std::string("element_list_") + operation +
                            " called outside a lifecycle routine");
        return;
    }
    // A gauge without an element list has a null root, so a null argument passes the check below
    // for such a gauge.
    ELEMENT_HEADER *own_root =
        gauge->header->elements_list ? gauge->header->elements_list[0] : nullptr;
    if (root != own_root) {
        problems_.push_back(std::string("gauge ") + gauge->header->gauge_name +
                            " passed another element list to element_list_" + operation);
        return;
    }
    // Only install and update do work. Query, initialize, generate, plot and kill end after the
    // two checks above, so for them a call only proves that the right gauge passed its own list.
    if (std::strcmp(operation, "install") == 0) {
        gauge->resource_handle = resource_handle;
        install_elements(*gauge, root);
    }
    if (std::strcmp(operation, "update") == 0) update_elements(*gauge);
}
