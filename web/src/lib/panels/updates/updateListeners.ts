import type { PageListener } from '$lib/page/pageListener';
import type { UpdateDialogs } from './updateDialogs';

/**
 * The page's three update listeners. They are registered with the page's others while the
 * dialogs' code may still be loading: each event waits for it and is then handled once, in the
 * order of arrival. Without the dialogs (their code failed to load) an event shows nothing.
 */
export function updateListeners(dialogs: Promise<UpdateDialogs | undefined>): PageListener[] {
  const whenLoaded = (show: (d: UpdateDialogs, payload: unknown) => Promise<void>) => async (payload: unknown) => {
    const loaded = await dialogs;
    if (loaded) await show(loaded, payload);
  };
  return [
    { event: 'update:ready', target: 'any', handler: whenLoaded((d, v) => d.onUpdateReady(String(v))) },
    { event: 'update:error', target: 'any', handler: whenLoaded((d, e) => d.onUpdateError(String(e))) },
    { event: 'menu:check-for-updates', target: 'window', handler: whenLoaded((d) => d.onCheckForUpdates()) }
  ];
}
