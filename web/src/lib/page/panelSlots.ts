import type { Component } from 'svelte';
import type { PageListener } from './pageListener';

// The side panels, activity bar, guide and update dialogs live in their own folders. Looking
// them up by path keeps the page building (with empty places) until each one exists.
// The activity bar is part of the first frame; the panels, the guide (with its illustrations),
// the help entries and the update dialogs are loaded once the canvas has been painted, so
// their code stays out of the page's first chunk.

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyComponent = Component<any>;

function first<T>(modules: Record<string, T>): T | undefined {
  return Object.values(modules)[0];
}

export const ActivityBar = first(
  import.meta.glob<AnyComponent>('../panels/activity/ActivityBar.svelte', {
    eager: true,
    import: 'default'
  })
);

const loaders = {
  PropertiesPanel: first(
    import.meta.glob<AnyComponent>('../panels/properties/PropertiesPanel.svelte', { import: 'default' })
  ),
  HelpPanel: first(import.meta.glob<AnyComponent>('../panels/help/HelpPanel.svelte', { import: 'default' })),
  GettingStartedGuide: first(
    import.meta.glob<AnyComponent>('../panels/guide/GettingStartedGuide.svelte', { import: 'default' })
  )
};

const updateLoader = first(
  import.meta.glob<{ updateListeners?: () => PageListener[] }>('../panels/updates/index.ts')
);

export interface PanelSlots {
  PropertiesPanel?: AnyComponent;
  HelpPanel?: AnyComponent;
  GettingStartedGuide?: AnyComponent;
  /** The update dialogs' three listeners, or none while that module is absent. */
  updateListeners: () => PageListener[];
}

// A module that cannot be loaded leaves its place empty; the page goes on without it.
const settle = <T>(load: (() => Promise<T>) | undefined) => (load ? load().catch(() => undefined) : undefined);

/** Loads every deferred slot at once. */
export async function loadPanelSlots(): Promise<PanelSlots> {
  const [PropertiesPanel, HelpPanel, GettingStartedGuide, updates] = await Promise.all([
    settle(loaders.PropertiesPanel),
    settle(loaders.HelpPanel),
    settle(loaders.GettingStartedGuide),
    settle(updateLoader)
  ]);
  return {
    PropertiesPanel,
    HelpPanel,
    GettingStartedGuide,
    updateListeners: () => updates?.updateListeners?.() ?? []
  };
}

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
