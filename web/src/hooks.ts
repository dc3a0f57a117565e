import type { Reroute } from '@sveltejs/kit';

// The shell opens every window on "index.html"; the client's one route is "/".
export const reroute: Reroute = ({ url }) => (url.pathname === '/index.html' ? '/' : undefined);
