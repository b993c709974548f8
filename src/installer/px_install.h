// PXInstall: the hook library a package installer loads while it installs or
// removes PXView. Only the end of an installation does anything: it starts the
// installed program with the single argument "config", so the configuration
// dialog opens at once, and asks the installer's window to close.
//
// Every entry point returns 0: "continue" for the two initial calls, "done"
// for the two final ones. A failure never stops the installation.
#ifndef PXVIEW_INSTALLER_PX_INSTALL_H_
#define PXVIEW_INSTALLER_PX_INSTALL_H_

#ifdef __cplusplus
extern "C" {
#endif

#define PX_INSTALL_EXPORT __attribute__((visibility("default")))

// The installer's window as the hook sees it. `request_close`, when set, asks
// the window to close (the installer's "OK"); it must not block.
typedef struct PXInstallWindow {
  void (*request_close)(struct PXInstallWindow* window);
} PXInstallWindow;

// Folders are native paths. `parent` may be null: an installer without a
// window.

// Does nothing.
PX_INSTALL_EXPORT int Install_Init(PXInstallWindow* parent, int first_call, int previously_installed,
                                   const char* install_folder);

// Starts "<install_folder>/PXView config" as a new process without waiting for
// it (no shell; the folder must be absolute, nothing is looked up elsewhere).
// Started: asks `parent` to close. Not started: shows the program's full path
// with the caption "ERROR" through the message service. The failure counts
// are not looked at.
PX_INSTALL_EXPORT int Install_Exit(PXInstallWindow* parent, const char* install_folder, unsigned failed_folders,
                                   unsigned failed_files, unsigned failed_registry_keys,
                                   unsigned failed_registry_values, unsigned failed_shortcuts);

// Removing the package runs nothing of the library.
PX_INSTALL_EXPORT int Uninstall_Init(PXInstallWindow* parent, const char* install_folder);
PX_INSTALL_EXPORT int Uninstall_Exit(PXInstallWindow* parent);

#ifdef __cplusplus
}
#endif

#endif  // PXVIEW_INSTALLER_PX_INSTALL_H_
