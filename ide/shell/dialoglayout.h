// The dialog manager: a tree of dialog elements built from a definition, one per
// window, gadget or layout box, that measures itself (size request) and places
// its gadgets (resize); and the dialog windows at the root of such trees, with
// their remembered geometry. Everything the toolkit does goes through a
// DialogBackend, so the layout rules run headless against a fake one; the GUI's
// backend is in dialogwindows.cpp.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dialogdefinition.h"
#include "preferencesettings.h"

struct DialogSize {
  int32_t Width = 0, Height = 0;
};

struct DialogGeometry {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;  // inner size
};

// Window states as DialogBackend::WindowState reports them.
constexpr int32_t DialogWindowMaximized = 512, DialogWindowMinimized = 1024;

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // Windows. Flags are the definition's window flags; the window opens invisible at 0, 0.
  virtual int OpenWindow(int Number, const std::string& Title, int Flags, int Parent) = 0;
  virtual void CloseWindow(int Window) = 0;
  virtual void AddWindowShortcut(int Window, int Shortcut, int MenuItem) = 0;
  virtual DialogGeometry WindowGeometry(int Window) = 0;
  virtual void MoveWindow(int Window, int X, int Y) = 0;
  virtual void ResizeWindow(int Window, int Width, int Height) = 0;
  virtual void SetWindowMinimumSize(int Window, int Width, int Height) = 0;
  virtual int WindowState(int Window) = 0;  // 0, DialogWindowMaximized or DialogWindowMinimized
  virtual void MaximizeWindow(int Window) = 0;
  virtual void ShowWindow(int Window) = 0;
  virtual bool IsWindowShown(int Window) = 0;
  virtual void DisableWindow(int Window) = 0;
  virtual void SetWindowTitle(int Window, const std::string& Title) = 0;
  // The window a dialog with neither a parent nor a remembered place is centred over, -1 none.
  virtual int MainWindow() { return -1; }
  // Gadgets, made at 0, 0 with no size in the current gadget list. A container,
  // panel or scroll area opens its own list.
  virtual int CreateGadget(const DialogRecord& Record, const std::string& Text) = 0;
  virtual void CloseGadgetList() = 0;
  virtual void OpenGadgetList(int Container) = 0;  // a made container's list becomes the current one again
  // A page of the panel at Index, whose list becomes the current one.
  virtual void AddPanelTab(int Panel, int Index, const std::string& Title) = 0;
  virtual void SetPanelTabTitle(int Panel, int Index, const std::string& Title) = 0;
  virtual int PanelTabLabelHeight(int Panel) = 0;  // of the first page's tab label
  virtual int FrameLabelHeight(int Frame) = 0;
  // Two borderless side containers and the splitter holding them; no list is left open.
  virtual int CreateSplitter(const DialogRecord& Record) = 0;
  virtual void OpenSplitterSide(int Splitter, int Side) = 0;
  virtual void SetSplitterMinimum(int Splitter, int Side, int Size) = 0;
  virtual DialogSize SplitterSideSize(int Splitter, int Side) = 0;
  virtual void SetScrollAreaInnerSize(int ScrollArea, int Width, int Height) = 0;  // -1 keeps one
  virtual void AddItem(int Gadget, int Position, const std::string& Text, int Flags) = 0;
  virtual void SetItemText(int Gadget, int Position, const std::string& Text) = 0;
  virtual void RemoveColumns(int Gadget, int Count) = 0;
  virtual void AddColumn(int Gadget, int Position, const std::string& Title, int Width) = 0;
  virtual void SetColumnTitle(int Gadget, int Column, const std::string& Title) = 0;
  virtual int GetSelection(int Gadget) = 0;
  virtual void SetSelection(int Gadget, int Item) = 0;
  virtual DialogSize RequiredSize(int Gadget) = 0;  // natural size, whatever the gadget was given
  virtual void ResizeGadget(int Gadget, int X, int Y, int Width, int Height) = 0;
  virtual void HideGadget(int Gadget, bool Hide) = 0;
  virtual void DisableGadget(int Gadget) = 0;
  virtual void SetGadgetText(int Gadget, const std::string& Text) = 0;
};

class DialogElement;
using DialogElementPointer = std::unique_ptr<DialogElement>;

// State of one tree while it is built.
struct DialogBuild {
  DialogBackend& Backend;
  struct PanelEntry {
    int Panel;
    int NextTab;
  };
  std::vector<PanelEntry> PanelStack;  // panels whose tabs are being made
  bool DeferHiddenPages = false;        // the children being made belong to a DEFERRED multibox
};

class DialogElement {
 public:
  DialogElement(const DialogRecord& Record, DialogBackend& Backend) : Definition(&Record), Backend(&Backend) {}
  virtual ~DialogElement() = default;
  // The size request, 0 x 0 while folded, a -1 definition size forcing 0.
  DialogSize GetRequiredSize();
  virtual DialogSize SizeRequest() = 0;
  virtual void Resize(int X, int Y, int Width, int Height) = 0;
  virtual void AddChild(DialogElementPointer Child);
  virtual void AddItem(const DialogRecord&) {}
  virtual void FinishChildren(DialogBuild&) {}
  virtual void Hide(bool State);
  virtual DialogElement* FindByName(const std::string& Name);
  virtual void LanguageUpdate();
  // A page of a DEFERRED multibox makes its content the first time it is asked
  // to; true when it did so now. Others have nothing to make.
  virtual bool MakeDeferredContent() { return false; }
  // The elements it holds, in order (grid cells row by row).
  virtual std::vector<DialogElement*> Children() const { return {}; }
  bool HasGadget() const { return Gadget != 0; }

  const DialogRecord* Definition;
  DialogElement* Parent = nullptr;
  int Gadget = 0;       // 0 for elements without one
  bool Folded = false;

 protected:
  void UpdateGadgetText(bool TextUpdate);
  DialogBackend* Backend;
};

// Builds the element of a record with all its children.
DialogElementPointer CreateDialogElement(const DialogRecord& Record, DialogBuild& Build);

// Where a window was when it was last closed (DialogWindowPosition of the
// preferences, kept by whoever opens the window): X or Y -1 is no position, a
// Width or Height of -1 or 0 no size.

class DialogWindow;
// Opens the window of a definition (nothing when its first record is not a
// window); the window stays in OpenDialogList until DialogWindowClose.
DialogWindow* OpenDialogWindow(const DialogDefinition& Definition, int ParentWindow, DialogWindowPosition* Position,
                               DialogBackend& Backend);
extern std::list<std::unique_ptr<DialogWindow>> OpenDialogList;
// Every open window measures itself again (after a desktop font change).
void RelayoutOpenDialogs();
// Forgets the sizes measured of the pages of DEFERRED multiboxes (after a change of
// fonts or texts, which changes them).
void ForgetMeasuredPages();

class DialogWindow : public DialogElement {
 public:
  DialogWindow(const DialogRecord& Record, DialogBackend& Backend, int ParentWindow);
  DialogSize SizeRequest() override;
  void Resize(int X, int Y, int Width, int Height) override;
  void AddChild(DialogElementPointer Child) override;
  void Hide(bool State) override;
  DialogElement* FindByName(const std::string& Name) override;
  void LanguageUpdate() override;
  std::vector<DialogElement*> Children() const override;

  int GetWindow() const { return Window; }
  int GetGadget(const std::string& Name);
  void Fold(const std::string& Name, bool State);
  // Makes the deferred content of the page whose gadget is Gadget and lays the
  // window out again; true when the content was made now.
  bool MakeDeferredPage(int Gadget);
  // Makes the content of every page of a DEFERRED multibox whose size this run has
  // not measured yet, so that the next layout sizes the window from every page;
  // true when it made any. The caller fills them and lays the window out again.
  bool MakePagesToMeasure();
  // Shows the page of a multibox whose gadget is Gadget, hides its other pages and
  // lays the window out again; false when Gadget is no such page.
  bool ShowPage(int Gadget);
  void DialogWindowLanguageUpdate();
  void DialogWindowSizeUpdate();
  // Gives the window a new size and places its content; a window opened centred
  // that is not shown yet is centred again for its new size.
  void SetWindowSize(int Width, int Height);
  void DialogWindowOnResize();
  // Stores the geometry in Position (may be null), closes the window and frees the tree.
  void DialogWindowClose(DialogWindowPosition* Position);

  int Window = -1;
  int CenteredOver = -1;  // the window it opened centred over; -1: opened at its remembered place
  const DialogDefinition* Source = nullptr;  // outlives the window: definitions are static

 private:
  DialogElementPointer Child;
  DialogChildLayout Layout;
  DialogSize ChildSize;
};
