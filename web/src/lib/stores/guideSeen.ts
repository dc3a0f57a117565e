export const GUIDE_SEEN_KEY = 'vyr-guide-seen';

type Storage = Pick<globalThis.Storage, 'getItem' | 'setItem'>;

function defaultStorage(): Storage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    return undefined;
  }
}

/** True once the guide was closed in any window; unreadable storage counts as never. */
export function isGuideSeen(storage: Storage | undefined = defaultStorage()): boolean {
  try {
    return !!storage?.getItem(GUIDE_SEEN_KEY);
  } catch {
    return false;
  }
}

export function markGuideSeen(storage: Storage | undefined = defaultStorage()): void {
  try {
    storage?.setItem(GUIDE_SEEN_KEY, '1');
  } catch {
    // The guide closes all the same.
  }
}
