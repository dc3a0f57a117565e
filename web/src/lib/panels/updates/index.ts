import { invoke } from '$lib/bridge';
import { createUpdateDialogs, type UpdateDialogs } from './updateDialogs';

/** The update dialogs of this window, asking through the bridge. */
export function windowUpdateDialogs(): UpdateDialogs {
  return createUpdateDialogs((cmd, args) => invoke(cmd, args));
}
