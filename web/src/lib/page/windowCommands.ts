import { currentWindowLabel, invoke } from '../bridge';

export interface Position {
  x: number;
  y: number;
}

const NEW_WINDOW_OFFSET = 30;

export async function getPendingFile(): Promise<string | null> {
  try {
    const path = await invoke<string | null>('get_pending_file');
    return typeof path === 'string' ? path : null;
  } catch {
    return null;
  }
}

/** Fire and forget: the window's file record is the shell's bookkeeping. */
export function setWindowFile(path: string | null): void {
  invoke('set_window_file', { path }).catch(() => {});
}

export async function openNewWindow(x: number, y: number): Promise<void> {
  await invoke('open_new_window', { x, y });
}

export async function openFileInNewWindow(path: string, x: number, y: number): Promise<void> {
  await invoke('open_file_in_new_window', { path, x, y });
}

/** Where a window opened from this one goes: 30 px right of and below this window. */
export async function nextWindowPosition(): Promise<Position> {
  try {
    const { x, y } = await invoke<Position>('plugin:window|outer_position', {
      label: currentWindowLabel()
    });
    return { x: x + NEW_WINDOW_OFFSET, y: y + NEW_WINDOW_OFFSET };
  } catch {
    return { x: NEW_WINDOW_OFFSET, y: NEW_WINDOW_OFFSET };
  }
}

export async function appVersion(): Promise<string> {
  try {
    const version = await invoke<string>('plugin:app|version');
    return typeof version === 'string' ? version : '';
  } catch {
    return '';
  }
}

export function setWindowTitle(value: string): void {
  invoke('plugin:window|set_title', { label: currentWindowLabel(), value }).catch(() => {});
}
