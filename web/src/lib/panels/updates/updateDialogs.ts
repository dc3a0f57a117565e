import {
  checkFailure,
  installFailure,
  relaunchQuestion,
  upToDate,
  type MessageBox
} from './updateTexts';

export type Invoke = (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;

export interface UpdateDialogs {
  onUpdateReady(version: string): Promise<void>;
  onUpdateError(error: string): Promise<void>;
  onCheckForUpdates(): Promise<void>;
}

/**
 * The update boxes of one window. A manual check that finds an update also makes the native
 * side announce it with "update:ready" to every window; the asking window puts the Relaunch
 * question for that version only once, whichever of the two arrives first.
 */
export function createUpdateDialogs(invoke: Invoke): UpdateDialogs {
  let checksRunning = 0;
  // Asked from "update:ready" while a check ran: the check's own result need not ask again.
  const askedWhileChecking = new Set<string>();
  // Asked from a check's result: its "update:ready" is still to come and need not ask again.
  const askedByCheck = new Set<string>();

  const showMessage = async (box: MessageBox) => {
    await invoke('plugin:dialog|message', { ...box });
  };

  async function askRelaunch(version: string) {
    const yes = await invoke('plugin:dialog|ask', { ...relaunchQuestion(version) });
    if (yes !== true) return;
    try {
      await invoke('install_update');
    } catch (error) {
      await showMessage(installFailure(error));
    }
  }

  return {
    async onUpdateReady(version) {
      if (askedByCheck.delete(version)) return;
      if (checksRunning > 0) askedWhileChecking.add(version);
      // Outside the manual check a failing box is not reported further.
      await askRelaunch(version).catch(() => {});
    },

    async onUpdateError(error) {
      await showMessage(checkFailure(error)).catch(() => {});
    },

    async onCheckForUpdates() {
      try {
        let found: unknown;
        checksRunning += 1;
        try {
          found = await invoke('check_for_updates');
        } finally {
          checksRunning -= 1;
        }
        if (typeof found !== 'string') {
          await showMessage(upToDate);
          return;
        }
        const alreadyAsked = askedWhileChecking.delete(found);
        if (checksRunning === 0) askedWhileChecking.clear();
        if (alreadyAsked) return;
        askedByCheck.add(found);
        await askRelaunch(found);
      } catch (error) {
        await showMessage(checkFailure(error)).catch(() => {});
      }
    }
  };
}
