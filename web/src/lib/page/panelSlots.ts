// The side panels, the guide (with its illustrations), the help entries and the update dialogs
// are loaded once the canvas has been painted, so their code stays out of the page's first chunk.

// A module that cannot be loaded leaves its place empty; the page goes on without it.
const settle = <T>(load: Promise<T>): Promise<T | undefined> =>
  load.catch((error: unknown) => {
    console.error(error);
    return undefined;
  });

/** Loads every deferred slot at once. */
export async function loadPanelSlots() {
  const [properties, help, guide, updates] = await Promise.all([
    settle(import('../panels/properties/PropertiesPanel.svelte')),
    settle(import('../panels/help/HelpPanel.svelte')),
    settle(import('../panels/guide/GettingStartedGuide.svelte')),
    settle(import('../panels/updates/index'))
  ]);
  return {
    PropertiesPanel: properties?.default,
    HelpPanel: help?.default,
    GettingStartedGuide: guide?.default,
    /** This window's update dialogs, or none when their code could not be loaded. */
    updateDialogs: updates?.windowUpdateDialogs()
  };
}

export type PanelSlots = Awaited<ReturnType<typeof loadPanelSlots>>;

/** Resolves after the next frame has been produced, or after a short wait where frames are
 *  held back (a hidden window draws none). */
export function afterNextPaint(fallbackMs = 200): Promise<void> {
  return new Promise((done) => {
    const timer = setTimeout(done, fallbackMs);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(timer);
        done();
      }, 0)
    );
  });
}
