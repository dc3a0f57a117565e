import { listen, thisWindow, type UnlistenFn } from '../bridge';
import type { PageListener } from './pageListener';

/** Requests every listener at once; one that cannot be registered is left out. */
export async function registerListeners(listeners: PageListener[]): Promise<UnlistenFn[]> {
  const results = await Promise.allSettled(
    listeners.map((l) =>
      listen(l.event, (e) => void l.handler(e.payload), l.target === 'window' ? thisWindow() : { kind: 'Any' })
    )
  );
  return results.flatMap((r) => (r.status === 'fulfilled' ? [r.value] : []));
}
