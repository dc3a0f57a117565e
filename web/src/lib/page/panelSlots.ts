import type { Component } from 'svelte';
import type { PageListener } from './pageListener';

// The side panels, activity bar, guide and update dialogs live in their own folders. Looking
// them up by path keeps the page building (with empty places) until each one exists.

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyComponent = Component<any>;

function first<T>(modules: Record<string, T>): T | undefined {
  return Object.values(modules)[0];
}

export const PropertiesPanel = first(
  import.meta.glob<AnyComponent>('../panels/properties/PropertiesPanel.svelte', {
    eager: true,
    import: 'default'
  })
);
export const HelpPanel = first(
  import.meta.glob<AnyComponent>('../panels/help/HelpPanel.svelte', {
    eager: true,
    import: 'default'
  })
);
export const ActivityBar = first(
  import.meta.glob<AnyComponent>('../panels/activity/ActivityBar.svelte', {
    eager: true,
    import: 'default'
  })
);
export const GettingStartedGuide = first(
  import.meta.glob<AnyComponent>('../panels/guide/GettingStartedGuide.svelte', {
    eager: true,
    import: 'default'
  })
);

const updateModule = first(
  import.meta.glob<{ updateListeners?: () => PageListener[] }>('../panels/updates/index.ts', {
    eager: true
  })
);

/** The update dialogs' three listeners, or none while that module is absent. */
export function updateListeners(): PageListener[] {
  return updateModule?.updateListeners?.() ?? [];
}
