/*
 * Runs a small modal dialog with its own SDL window, OpenGL 3.3 context and ImGui session, all
 * released when RunModeDialog returns. Each pass of the loop feeds SDL events to ImGui, rebuilds
 * the whole interface, draws it and swaps. The lists edit local copies of the two selections, and
 * the request is written only on OK. Setup that fails returns Failed early, and the owners built
 * so far clean up after themselves.
 */
#include "platform/mode_dialog.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <memory>

namespace z3 {

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// SDL_GLContext is a void pointer, so the context is owned as unique_ptr<void>. It is declared
// after the window and therefore deleted before it.
struct ContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};

// ImGui's context and both backends, torn down in reverse on every path out.
class ImGuiSession {
public:
    ImGuiSession(SDL_Window* window, SDL_GLContext context) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        // Without a file name ImGui neither loads nor saves its window layout on disk.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::StyleColorsDark();
        sdl_ = ImGui_ImplSDL2_InitForOpenGL(window, context);
        // The OpenGL backend is started only if the SDL one came up. The two flags record what
        // started, and the destructor shuts down just that.
        gl_ = sdl_ && ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    ~ImGuiSession() {
        if (gl_) ImGui_ImplOpenGL3_Shutdown();
        if (sdl_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;
    bool ok() const { return sdl_ && gl_; }

private:
    bool sdl_ = false, gl_ = false;
};

// Draws one drop-down list and stores a clicked entry's index in `selected`. An index beyond the
// list, as with an empty list, shows a blank preview. The result is true on a click, even on the
// entry already chosen.
bool ListCombo(const char* label, const std::vector<std::string>& items, std::size_t& selected) {
    const char* preview = selected < items.size() ? items[selected].c_str() : "";
    bool changed = false;
    if (ImGui::BeginCombo(label, preview)) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The index serves as the id, so two entries with the same text stay separate items.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(items[i].c_str(), i == selected)) {
                selected = i;
                changed = true;
            }
            if (i == selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return changed;
}

} // namespace

DialogResult RunModeDialog(ModeDialogRequest& request) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || request.screenLines.empty()) return DialogResult::Failed;
    // Without OpenGL there is nothing to show it in: a dialog that answers by itself answers at once.
    if (VideoDrawsNothing()) return request.autoOkAfterFrames > 0 ? DialogResult::Ok : DialogResult::Failed;
    // SDL reads these attributes when the window and context are created, so they have to come
    // first. Version 3.3 core matches the GLSL version given to the ImGui backend.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "Zandrel3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 460, 170, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) return DialogResult::Failed;
    std::unique_ptr<void, ContextDeleter> context(SDL_GL_CreateContext(window.get()));
    if (!context || SDL_GL_MakeCurrent(window.get(), context.get()) != 0) return DialogResult::Failed;
    SDL_GL_SetSwapInterval(1);

    ImGuiSession session(window.get(), context.get());
    if (!session.ok()) return DialogResult::Failed;

    // An index outside its list falls back to the first entry: 5 with two screens becomes 0.
    std::size_t screen = request.selectedScreen < request.screenLines.size() ? request.selectedScreen : 0;
    std::size_t language = request.selectedLanguage < request.languages.size() ? request.selectedLanguage : 0;
    // Inside the loop Failed stands for "no answer yet"; any other value ends it.
    DialogResult result = DialogResult::Failed;
    for (int frame = 1; result == DialogResult::Failed; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            // The loop condition is tested between frames, so the frame that sees the close
            // request is still built and drawn.
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                result = DialogResult::Cancel;
            }
        }
        // Both backends go before ImGui::NewFrame, which uses the display size and input they
        // supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("Display", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        ImGui::TextUnformatted("Screen");
        ImGui::SetNextItemWidth(-1);
        // The "##" prefix hides the label but still gives the combo its id; the visible caption is
        // the text line above.
        ListCombo("##Screen", request.screenLines, screen);
        ImGui::TextUnformatted("Language");
        ImGui::SetNextItemWidth(-1);
        ListCombo("##Language", request.languages, language);
        ImGui::Spacing();
        if (ImGui::Button("OK", ImVec2(100, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
            result = DialogResult::Ok;
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(100, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
            result = DialogResult::Cancel;
        }
        ImGui::End();
        ImGui::Render();
        int w = 0, h = 0;
        // Drawable pixels can outnumber window units on a high-DPI screen: at a scale of 2 the 460
        // by 170 window needs a 920 by 340 viewport.
        SDL_GL_GetDrawableSize(window.get(), &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.08f, 0.08f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window.get());
        // Frames count from 1, so a value of 3 answers after the third swap. An answer already
        // given in this frame is kept.
        if (request.autoOkAfterFrames > 0 && frame >= request.autoOkAfterFrames && result == DialogResult::Failed) {
            result = DialogResult::Ok;
        }
    }
    if (result == DialogResult::Ok) {
        request.selectedScreen = screen;
        request.selectedLanguage = language;
    }
    return result;
}

} // namespace z3
