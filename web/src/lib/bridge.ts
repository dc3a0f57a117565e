// The one module that talks to the shell's page script. Everything else imports from here, so
// page tests only need to put a fake page script in place of the shell's.

export type InvokeArgs = Record<string, unknown> | Uint8Array;

export interface InvokeOptions {
  headers?: Record<string, string>;
}

export type ListenTarget = { kind: 'WebviewWindow'; label: string } | { kind: 'Any' };

export interface BridgeEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export type UnlistenFn = () => Promise<void>;

/** What the shell injects into every page at document start. */
export interface PageScript {
  invoke(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
  /** Registers a callback the shell can call by id; returns the id. */
  transformCallback(callback: (data: unknown) => void, once?: boolean): number;
  unregisterCallback?(id: number): void;
  /** Label the shell gave this window. */
  label?: string;
}

const GLOBAL_NAME = '__VYR__';

function pageScript(): PageScript {
  const script = (globalThis as Record<string, unknown>)[GLOBAL_NAME] as PageScript | undefined;
  if (!script || typeof script.invoke !== 'function') {
    throw new Error('The shell bridge is not available');
  }
  return script;
}

/** Calls a native command; rejects with the command's error text. */
export async function invoke<T = unknown>(
  cmd: string,
  args?: InvokeArgs,
  options?: InvokeOptions
): Promise<T> {
  return (await pageScript().invoke(cmd, args, options)) as T;
}

/** The label of the window this page runs in ("main" when the shell names none). */
export function currentWindowLabel(): string {
  try {
    return pageScript().label ?? 'main';
  } catch {
    return 'main';
  }
}

/** Target for events addressed to this window only. */
export function thisWindow(): ListenTarget {
  return { kind: 'WebviewWindow', label: currentWindowLabel() };
}

/** Removes a listener registered with `listen`. */
export async function unlisten(event: string, eventId: number): Promise<void> {
  await invoke('plugin:event|unlisten', { event, eventId });
}

/**
 * Listens for a shell event. Resolves to a function that removes the listener again.
 */
export async function listen<T = unknown>(
  event: string,
  handler: (event: BridgeEvent<T>) => void,
  target: ListenTarget = { kind: 'Any' }
): Promise<UnlistenFn> {
  const script = pageScript();
  const handlerId = script.transformCallback((data) => handler(data as BridgeEvent<T>));
  let eventId: number;
  try {
    eventId = await invoke<number>('plugin:event|listen', { event, target, handler: handlerId });
  } catch (error) {
    script.unregisterCallback?.(handlerId);
    throw error;
  }
  return async () => {
    script.unregisterCallback?.(handlerId);
    await unlisten(event, eventId);
  };
}
