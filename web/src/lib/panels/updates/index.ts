import { invoke } from '$lib/bridge';
import type { PageListener } from '$lib/page/pageListener';
import { createUpdateDialogs } from './updateDialogs';

export { createUpdateDialogs } from './updateDialogs';

/** The page's three update listeners; each call makes one window's set. */
export function updateListeners(): PageListener[] {
  const dialogs = createUpdateDialogs((cmd, args) => invoke(cmd, args));
  return [
    { event: 'update:ready', target: 'any', handler: (v) => dialogs.onUpdateReady(String(v)) },
    { event: 'update:error', target: 'any', handler: (e) => dialogs.onUpdateError(String(e)) },
    {
      event: 'menu:check-for-updates',
      target: 'window',
      handler: () => dialogs.onCheckForUpdates()
    }
  ];
}
